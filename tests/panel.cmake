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
  COMMAND ${RAVOLENT_QUIET_TRANSLATION_TOOL}
    $<TARGET_FILE:Qt6::lrelease> -silent -idbased ${CMAKE_CURRENT_SOURCE_DIR}/panel/ravolent_zz.ts -qm ${PANEL_ZZ_QM}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/panel/ravolent_zz.ts
  VERBATIM)
add_custom_target(panel_test_catalogue ALL DEPENDS ${PANEL_ZZ_QM})
# A warning of the catalogue tools fails the build: the wrapper run on a wrapped text.
add_test(NAME panel_catalogue_tool_warning_fails
  COMMAND ${RAVOLENT_QUIET_TRANSLATION_TOOL}
    $<TARGET_FILE:Qt6::lupdate> -silent -locations none
    ${CMAKE_CURRENT_SOURCE_DIR}/panel/catalogue-warning/WrappedText.cpp
    -ts ${CMAKE_CURRENT_BINARY_DIR}/wrapped_text.ts)
set_tests_properties(panel_catalogue_tool_warning_fails PROPERTIES
  PASS_REGULAR_EXPRESSION "lupdate reported warnings, which are errors here:.*WrappedText.cpp:[0-9]+: Unterminated meta string")
ravolent_add_test(panel_layout_test SOURCES panel/LayoutTest.cpp LIBS ${PANEL_TEST_LIBS})
ravolent_add_test(panel_settings_wiring_test SOURCES panel/SettingsWiringTest.cpp LIBS ${PANEL_TEST_LIBS})
ravolent_add_test(panel_display_test SOURCES panel/DisplayTest.cpp LIBS ${PANEL_TEST_LIBS})
ravolent_add_test(panel_components_test SOURCES panel/ComponentsTest.cpp LIBS ${PANEL_TEST_LIBS})
ravolent_add_test(panel_startup_test SOURCES panel/StartUpTest.cpp LIBS ${PANEL_TEST_LIBS})
ravolent_add_test(panel_link_test SOURCES panel/PanelLinkTest.cpp LIBS ${PANEL_TEST_LIBS} cusim)
ravolent_add_test(panel_tuning_test SOURCES panel/TuningWindowTest.cpp LIBS ${PANEL_TEST_LIBS} cusim)
ravolent_add_test(panel_keys_window_test SOURCES panel/KeysWindowTest.cpp LIBS ${PANEL_TEST_LIBS} cusim)
# The command line of the real program: --help, --version, unknown options, a language
# with or without a translation (the test catalogue), no display; and the manual page's
# account of it.
ravolent_add_test(panel_command_line_test SOURCES panel/CommandLineTest.cpp LIBS ${PANEL_TEST_LIBS})
add_dependencies(panel_command_line_test ravolent ravolent_data panel_test_catalogue)
ravolent_add_test(panel_smoke_test SOURCES panel/SmokeTest.cpp LIBS ${PANEL_TEST_LIBS})
add_dependencies(panel_smoke_test ravolent ravolent_screengrab ravolent_data)
ravolent_add_test(panel_service_test SOURCES panel/PanelServiceTest.cpp LIBS ${PANEL_TEST_LIBS} cusim)
# The real program under Xvfb with a window manager: slow (three starts and closes).
ravolent_add_test(panel_window_manager_test SOURCES panel/WindowManagerTest.cpp LIBS ${PANEL_TEST_LIBS}
  LABELS slow)
add_dependencies(panel_window_manager_test ravolent ravolent_data)
# Which timers run: none powered off or idle, each one while it has work.
ravolent_add_test(panel_idle_timers_test SOURCES panel/IdleTimersTest.cpp LIBS ${PANEL_TEST_LIBS} cusim)
target_include_directories(panel_idle_timers_test PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/remote)
