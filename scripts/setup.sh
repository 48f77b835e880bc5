#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the tool,
# then cross-builds libjpeg-turbo, libcurl and GoogleTest for i686 into a local prefix.
# A second run with everything in place does nothing but check.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
prefix=${BDADMIN_DEPS:-"$here/.deps"}

need_pkgs=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine32:i386 wine64 fonts-wine xvfb imagemagick xdotool locales nasm dpkg-dev ninja-build cmake python3-markdown
  openssl python3-aiosmtpd python3-botocore python3-boto3)
# Node and npm for the S3 test server, from Debian unless the machine has its own.
command -v node >/dev/null 2>&1 || need_pkgs+=(nodejs)
command -v npm >/dev/null 2>&1 || need_pkgs+=(npm)

missing=()
for p in "${need_pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
  as_root apt-get update -qq
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Russian formats for the tests that need them.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  as_root sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi

toolchain="$here/cmake/mingw-i686.cmake"

# A scratch folder for one build, removed whether the build succeeds or not.
work=""
trap '[ -n "$work" ] && rm -rf "$work"' EXIT
shopt -s nullglob

# Debian ships no mingw build of libjpeg-turbo or libcurl: their own source packages are
# cross-built. The source entry is derived from the machine's own, so no host is named here.
source_of() { # package -> its unpacked source folder under $work
  local ours=(/etc/apt/sources.list.d/bdadmin-deb-src.*)
  if [ ${#ours[@]} -eq 0 ]; then
    local others=()
    for f in /etc/apt/sources.list.d/*.sources; do [[ $f == */bdadmin-* ]] || others+=("$f"); done
    if [ ${#others[@]} -gt 0 ]; then
      sed 's/^Types: *deb$/Types: deb-src/' "${others[0]}" | as_root tee /etc/apt/sources.list.d/bdadmin-deb-src.sources >/dev/null
    else
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | as_root tee /etc/apt/sources.list.d/bdadmin-deb-src.list >/dev/null
    fi
    as_root apt-get update -qq
  fi
  if ! (cd "$work" && apt-get source -qq "$1" >"$work/source.log" 2>&1); then
    echo "setup: apt-get source $1 failed:" >&2
    cat "$work/source.log" >&2
    exit 1
  fi
  local sources=("$work/$1"-*/)
  if [ ${#sources[@]} -eq 0 ]; then
    echo "setup: apt-get source left no $1 folder in $work" >&2
    exit 1
  fi
  source_dir=${sources[0]%/}
}

if [ ! -f "$prefix/lib/libjpeg.a" ]; then
  work=$(mktemp -d)
  source_of libjpeg-turbo
  cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF >/dev/null
  cmake --build "$work/build" --target install >/dev/null
  rm -rf "$work"
  work=""
fi

# libcurl for the letter after a night: SMTP over Windows' own TLS (Schannel), nothing else in it.
# HTTP stays in: this version's SMTP code needs a function of it.
if [ ! -f "$prefix/lib/libcurl.a" ]; then
  work=$(mktemp -d)
  source_of curl
  off=()
  for p in FTP FILE LDAP LDAPS TELNET DICT TFTP RTSP POP3 IMAP GOPHER MQTT SMB COOKIES PROXY ALTSVC HSTS; do
    off+=("-DCURL_DISABLE_$p=ON")
  done
  cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF \
    -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF -DENABLE_UNIX_SOCKETS=OFF \
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none "${off[@]}" >/dev/null
  cmake --build "$work/build" --target install >/dev/null
  rm -rf "$work"
  work=""
fi

# The S3 test server (s3rver, under Node), in a folder of its own: the tests start it from there.
s3rver_version=3.7.1
if ! grep -qs "\"version\": \"$s3rver_version\"" "$prefix/node/node_modules/s3rver/package.json"; then
  mkdir -p "$prefix/node"
  npm install --prefix "$prefix/node" --no-audit --no-fund --no-save --loglevel=error "s3rver@$s3rver_version" >/dev/null
fi

# GoogleTest, built with the same toolchain.
if [ ! -f "$prefix/lib/libgtest.a" ]; then
  work=$(mktemp -d)
  cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=ON >/dev/null
  cmake --build "$work" --target install >/dev/null
  rm -rf "$work"
  work=""
fi
