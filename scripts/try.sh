#!/usr/bin/env bash
# Builds Ravolent and the simulated CU 8000, starts the simulator on a pseudo-terminal
# and opens the panel configured for it. The panel runs with its own home folder under
# build/try-home, so the user's own settings and stored states are not touched.
# Installs the packages it needs first.
#
# Usage: scripts/try.sh [PANEL OPTIONS] [-- SIMULATOR OPTIONS]
#   e.g. scripts/try.sh --lang=de -- --profile 7100000:15:3000 --steady
# The arguments before "--" go to the panel, those after it to the simulator
# (build/tests/cusim/cusim --help lists them; --baud 2400 and --link are set here).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

panel_args=()
sim_args=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    shift
    sim_args=("$@")
    break
  fi
  panel_args+=("$1")
  shift
done

bash scripts/install-deps.sh

# The simulator lives with the tests, so they are configured, but only the program,
# its data and the simulator are built.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build --target ravolent ravolent_data cusim_program

home=$top/build/try-home
port=$home/cu8000
mkdir -p "$home/.Ravolent"

# A settings file that points the serial port at the simulator's stable link name.
config=$home/.Ravolent/Config.xml
if [ ! -f "$config" ]; then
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

# A link left behind by an earlier run that was killed must not pass for the new one.
[ -L "$port" ] && rm -f "$port"
rm -f "$home/cusim.out"
build/tests/cusim/cusim --baud 2400 --link "$port" "${sim_args[@]}" > "$home/cusim.out" &
sim=$!
trap 'kill $sim 2>/dev/null || true; [ -n "${watch:-}" ] && kill $watch 2>/dev/null || true' EXIT
# The simulator makes the link, then prints the pty's path; give it five seconds.
for _ in $(seq 50); do
  [ -L "$port" ] && [ -s "$home/cusim.out" ] && break
  kill -0 $sim 2>/dev/null || break
  sleep 0.1
done
if ! [ -L "$port" ] || ! [ -s "$home/cusim.out" ]; then
  if kill -0 $sim 2>/dev/null; then
    echo "try.sh: the simulated CU 8000 did not make its link $port within 5 seconds; stopping." >&2
  else
    echo "try.sh: the simulated CU 8000 stopped before making its link $port (see its message above); stopping." >&2
  fi
  exit 1
fi
echo "Simulated CU 8000 on $(head -n1 "$home/cusim.out") (linked as $port)."

# The remote-control port of the settings (Options > TCP Server address:port... changes
# it), which the panel opens while the radio is on: said each time it starts listening,
# seen in the kernel's table of listening sockets (a connection would count as a client).
setting() { sed -n "s:.*<$1>\(.*\)</$1>.*:\1:p" "$config" | head -n1; }
listening() {
  local hex
  hex=$(printf ':%04X' "$1")
  cat /proc/net/tcp /proc/net/tcp6 2>/dev/null | awk -v p="$hex" '$2 ~ p"$" && $4 == "0A" { found = 1 } END { exit !found }'
}
watch_remote_port() {
  local was=no now host port
  while sleep 1; do
    host=$(setting TCPServerHost)
    port=$(setting TCPServerPort)
    now=no
    [ -n "$port" ] && listening "$port" && now=yes
    if [ $now = yes ] && [ $was = no ]; then
      echo "Remote control (rigctld protocol) listening on $host:$port: try  rigctl -m 2 -r $host:$port f"
    fi
    was=$now
  done
}
echo "Press SUPPLY ON/OFF; the remote-control port ($(setting TCPServerHost):$(setting TCPServerPort)) opens while the radio is on."
watch_remote_port &
watch=$!

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the panel under Xvfb (set DISPLAY to see it)." >&2
  HOME=$home RAVOLENT_DATA_DIR=$top/build/share xvfb-run -a build/src/ravolent "${panel_args[@]}"
else
  HOME=$home RAVOLENT_DATA_DIR=$top/build/share build/src/ravolent "${panel_args[@]}"
fi
