#!/usr/bin/env bash
# Builds Ravolent, starts the simulated CU 8000 on a pseudo-terminal and opens the
# panel configured for it. The panel keeps its settings in build/try-home, so the
# user's own ~/.Ravolent is not touched. Closing the panel stops the simulator.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target ravolent ravolent_data cusim_program

home="$PWD/build/try-home"
mkdir -p "$home/.Ravolent"

# The simulator prints the device the panel is to open on its first line.
coproc SIM { exec build/tests/cusim/cusim; }
sim_pid=$SIM_PID
trap 'kill "$sim_pid" 2>/dev/null || true' EXIT
read -r port <&"${SIM[0]}"
echo "Simulated CU 8000 on $port"

# Point the settings at the simulator: a fresh settings file the first time, only
# the port name afterwards (each run of the simulator has its own device).
config="$home/.Ravolent/Config.xml"
if [ -f "$config" ]; then
  sed -i "s|<SerialPortName>.*</SerialPortName>|<SerialPortName>$port</SerialPortName>|" "$config"
else
  cat > "$config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<RavolentConfiguration>
  <ConfigVersion>1</ConfigVersion>
  <SerialPortName>$port</SerialPortName>
  <SerialPortSpeed>2400</SerialPortSpeed>
  <EnableAllCmds>FALSE</EnableAllCmds>
  <ProgrammableStep>FALSE</ProgrammableStep>
  <ShowCUCmds>FALSE</ShowCUCmds>
  <ShowHamlibCmds>FALSE</ShowHamlibCmds>
  <StartInLPMode>FALSE</StartInLPMode>
  <UseUTC>TRUE</UseUTC>
  <CUv92>FALSE</CUv92>
  <LEDColor>yellow</LEDColor>
  <StatusReading>FALSE</StatusReading>
  <TuneAtRemoteFrequencyChange>FALSE</TuneAtRemoteFrequencyChange>
  <Transceiver>0</Transceiver>
  <InterCharacterDelay>0</InterCharacterDelay>
  <FontMagnification>100</FontMagnification>
  <MagnifyAllFonts>TRUE</MagnifyAllFonts>
  <TCPServerHost>127.0.0.1</TCPServerHost>
  <TCPServerPort>4538</TCPServerPort>
  <MainWindowWidth>591</MainWindowWidth>
  <MainWindowHeight>480</MainWindowHeight>
  <MainWindowLeft>0</MainWindowLeft>
  <MainWindowTop>0</MainWindowTop>
</RavolentConfiguration>
XML
fi

echo "Opening the panel: press SUPPLY ON/OFF."
HOME="$home" RAVOLENT_DATA_DIR="$PWD/build/data" build/src/ravolent "$@"
