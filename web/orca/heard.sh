#!/usr/bin/env bash
# What Orca, with Firefox ESR and with Chromium, speaks of each program's
# dialogue on the page, compared with what the terminal showed (heard.mjs
# says how):
#   web/orca/heard.sh build/web/page [FOLDER]
# keeps each run's transcript, and Orca's debug log, in FOLDER where one is
# given; ENGINES=chromium, LANGUAGES=hu and PROGRAMS=calculator,prime_check
# run some. A display of its own (Xvfb) and a session bus of its own, which
# the accessibility bus and Orca join.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/packages.sh
. "$here/../../scripts/packages.sh"
need "for the test with Orca" "$needs_orca"
exec xvfb-run -a -s '-screen 0 1280x1024x24' dbus-run-session -- node "$here/heard.mjs" "$@"
