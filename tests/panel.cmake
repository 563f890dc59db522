# Front panel tests: the visual components, the layout and display arithmetic, the
# start-up and close-down, the panel refresh, and a smoke test of the real program
# under Xvfb.
add_executable(ravolent_screengrab panel/ScreenGrab.cpp)
target_link_libraries(ravolent_screengrab PRIVATE Qt6::Gui)

set(PANEL_TEST_LIBS ravolent_panel)
ravolent_add_test(panel_refresh_test SOURCES panel/RefreshTest.cpp LIBS ${PANEL_TEST_LIBS})
ravolent_add_test(panel_catalogue_test SOURCES panel/CatalogueTest.cpp LIBS ${PANEL_TEST_LIBS})

# A small catalogue of a made-up language "zz", for the test of loading another language.
set(PANEL_ZZ_QM ${CMAKE_BINARY_DIR}/tests/languages/ravolent_zz.qm)
add_custom_command(
  OUTPUT ${PANEL_ZZ_QM}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests/languages
  COMMAND $<TARGET_FILE:Qt6::lrelease> -silent -idbased ${CMAKE_CURRENT_SOURCE_DIR}/panel/ravolent_zz.ts -qm ${PANEL_ZZ_QM}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/panel/ravolent_zz.ts
  VERBATIM)
add_custom_target(panel_test_catalogue ALL DEPENDS ${PANEL_ZZ_QM})
ravolent_add_test(panel_layout_test SOURCES panel/LayoutTest.cpp LIBS ${PANEL_TEST_LIBS})
ravolent_add_test(panel_settings_wiring_test SOURCES panel/SettingsWiringTest.cpp LIBS ${PANEL_TEST_LIBS})
ravolent_add_test(panel_display_test SOURCES panel/DisplayTest.cpp LIBS ${PANEL_TEST_LIBS})
ravolent_add_test(panel_components_test SOURCES panel/ComponentsTest.cpp LIBS ${PANEL_TEST_LIBS})
ravolent_add_test(panel_startup_test SOURCES panel/StartUpTest.cpp LIBS ${PANEL_TEST_LIBS})
ravolent_add_test(panel_link_test SOURCES panel/PanelLinkTest.cpp LIBS ${PANEL_TEST_LIBS} cusim)
ravolent_add_test(panel_tuning_test SOURCES panel/TuningWindowTest.cpp LIBS ${PANEL_TEST_LIBS} cusim)
ravolent_add_test(panel_keys_window_test SOURCES panel/KeysWindowTest.cpp LIBS ${PANEL_TEST_LIBS} cusim)
ravolent_add_test(panel_smoke_test SOURCES panel/SmokeTest.cpp LIBS ${PANEL_TEST_LIBS})
add_dependencies(panel_smoke_test ravolent ravolent_screengrab ravolent_data)
ravolent_add_test(panel_service_test SOURCES panel/PanelServiceTest.cpp LIBS ${PANEL_TEST_LIBS} cusim)
# Which timers run: none powered off or idle, each one while it has work.
ravolent_add_test(panel_idle_timers_test SOURCES panel/IdleTimersTest.cpp LIBS ${PANEL_TEST_LIBS} cusim)
target_include_directories(panel_idle_timers_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/remote)
