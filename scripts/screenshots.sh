#!/usr/bin/env bash
# Saves pictures of the main window, the folder dialog, the authorization window and the alert
# into out/, on a virtual display, whether or not this machine has a display of its own.
set -euo pipefail
exec env -u DISPLAY bash "$(dirname "$0")/run.sh"
