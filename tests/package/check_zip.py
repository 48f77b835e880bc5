#!/usr/bin/env python3
"""The release zip as the administrator gets it: made by the build's package target (the step
scripts/package.sh runs), then its entries, their names as Windows reads them and its texts
checked, and unpacked for package_tests, which start the program from there; a second unpacking
over a configured folder must leave its settings file as it was."""
import argparse
import html.parser
import os
import re
import shutil
import struct
import subprocess
import sys
import urllib.parse
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path, PurePosixPath

FOLDER = "bdadmin81"
EXAMPLE = "bdadmin81.ini.пример"
LIVE_SETTINGS = "bdadmin81.ini"  # the administrator's own: an update must never carry it
FILES = ["bdadmin81.exe", EXAMPLE, "руководство.md", "руководство.html", "LICENSE", "CHANGELOG.md",
         "images/главное-окно.png", "images/авторизация.png", "images/оповещение.png", "images/пароль.png",
         "images/ошибка-настроек.png"]
UTF8_NAMES = 0x800  # general purpose bit 11: the name is UTF-8, not the OEM code page
I386 = 0x14C
DESKTOP = (1280, 1024)  # the virtual desktop the pictures are taken on
TEXTS = [EXAMPLE, "руководство.md", "руководство.html", "LICENSE", "CHANGELOG.md"]

problems = []


def check(ok, message):
    if not ok:
        problems.append(message)
    return ok


class Links(html.parser.HTMLParser):
    """The links and anchors of the HTML guide, and the text of each table row's cells."""

    def __init__(self):
        super().__init__()
        self.ids, self.targets = set(), []
        self.rows, self.cell = [], None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        for name in ("href", "src"):
            if name in attrs:
                self.targets.append(attrs[name])
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = []

    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.rows[-1].append("".join(self.cell))
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.append(data)


def check_tables(rows):
    # What Markdown takes for an escape ("\\|" to keep a bar in a cell) must not reach the reader.
    for row in rows:
        for cell in row:
            check(not re.search(r"\\[|`*_\[\]]", cell), f"руководство.html: a table cell shows an escape: {cell!r}")
    check(rows, "руководство.html has no tables")


def check_html(text, names):
    links = Links()
    links.feed(text)
    check_tables(links.rows)
    for target in links.targets:
        url = urllib.parse.urlsplit(target)
        if url.scheme in ("http", "https", "mailto"):
            continue
        if not url.path:
            check(url.fragment in links.ids, f"руководство.html: no heading for the link #{url.fragment}")
            continue
        path = str(PurePosixPath(FOLDER) / urllib.parse.unquote(url.path))
        check(path in names, f"руководство.html: {target} is not in the zip")


def check_exe(data):
    # A 32-bit program: the 8.1 COM connector is a 32-bit in-process server.
    if not check(data[:2] == b"MZ", "bdadmin81.exe is not a Windows program"):
        return
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    check(data[pe:pe + 4] == b"PE\0\0", "bdadmin81.exe has no PE header")
    machine = struct.unpack_from("<H", data, pe + 4)[0]
    check(machine == I386, f"bdadmin81.exe is for machine {machine:#x}, not i386")


def check_manifest(data):
    # A 32-bit program without requestedExecutionLevel has its writes under Program Files silently
    # moved to the user's VirtualStore; with asInvoker a write without the rights fails and says so.
    start, end = data.find(b"<assembly "), data.find(b"</assembly>")
    if not check(0 <= start < end, "bdadmin81.exe carries no manifest"):
        return
    try:
        root = ElementTree.fromstring(data[start:end + len(b"</assembly>")])
    except ElementTree.ParseError as e:
        check(False, f"the manifest of bdadmin81.exe is not XML: {e}")
        return
    levels = [e.attrib for e in root.iter("{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel")]
    check(levels == [{"level": "asInvoker", "uiAccess": "false"}],
          f"the manifest of bdadmin81.exe requests {levels}, not level asInvoker without uiAccess")


def check_upgrade_keeps_settings(z, folder):
    # The guide's update: the new zip unpacked over a configured folder, every file replaced.
    settings = folder / FOLDER / LIVE_SETTINGS
    configured = ("\ufeff[Backup]\r\nInfobase=C:\\Базы 1С\\Бухгалтерия\r\nArchiveFolder=D:\\Архив 1С\r\n"
                  "Password=dpapi:AQAAANCMnd8BFdERjHoAwE\r\n").encode("utf-8")
    settings.write_bytes(configured)
    z.extractall(folder)
    check(settings.read_bytes() == configured, f"unpacking the zip over a configured folder changed {LIVE_SETTINGS}")
    settings.unlink()


def check_picture(name, data):
    # Each picture is one window cut out of the desktop, not the desktop itself.
    if not check(data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", f"{name} is not a PNG picture"):
        return
    width, height = struct.unpack_from(">II", data, 16)
    check(width < DESKTOP[0] and height < DESKTOP[1], f"{name} is {width}x{height}: the whole desktop, not a window")


def check_texts(z, version):
    for name in TEXTS:
        data = z.read(f"{FOLDER}/{name}")
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError:
            check(False, f"{name} is not UTF-8")
            continue
        check(data.count(b"\n") == data.count(b"\r\n"), f"{name} has line ends other than CRLF")
        if name == EXAMPLE:
            check(data.startswith(b"\xef\xbb\xbf"), f"{EXAMPLE} has no BOM")
        if name == "руководство.md":
            check(re.search(rf"[Вв]ерсия {re.escape(version)}\b", text),
                  f"руководство.md does not say version {version}")
        if name == "CHANGELOG.md":
            check(f"\n## {version}" in text.replace("\r\n", "\n"), f"CHANGELOG.md has no section {version}")
        if name == "руководство.html":
            check_html(text, set(z.namelist()))


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--build", required=True, type=Path)
    p.add_argument("--version", required=True)
    p.add_argument("--unpack-into", required=True, type=Path)
    a = p.parse_args()

    # CPack's zip writer stores the names as UTF-8, and marks them so, only in a UTF-8 locale.
    env = dict(os.environ, LC_ALL="C.UTF-8")
    made = subprocess.run(["cmake", "--build", str(a.build), "--target", "package"], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if made.returncode != 0:
        sys.exit("the package target failed:\n" + made.stdout)
    path = a.build / f"bdadmin81-{a.version}-win32.zip"
    if not path.is_file():
        sys.exit(f"no {path}")

    with zipfile.ZipFile(path) as z:
        check(z.testzip() is None, "an entry of the zip is damaged")
        infos = z.infolist()
        files = sorted(i.filename for i in infos if not i.is_dir())
        expected = sorted(f"{FOLDER}/{n}" for n in FILES)
        check(files == expected, "the zip holds\n  " + "\n  ".join(files) + "\nexpected\n  " + "\n  ".join(expected))
        for i in infos:
            if not i.filename.isascii():
                check(i.flag_bits & UTF8_NAMES, f"{i.filename}: the UTF-8 name flag is not set")
            check(not i.filename.startswith("/") and "\\" not in i.filename and ".." not in i.filename.split("/"),
                  f"{i.filename}: not a plain relative name")
        if f"{FOLDER}/bdadmin81.exe" in files:
            check_exe(z.read(f"{FOLDER}/bdadmin81.exe"))
            check_manifest(z.read(f"{FOLDER}/bdadmin81.exe"))
        check(not any(PurePosixPath(n).name.lower() == LIVE_SETTINGS for n in files),
              f"the zip carries {LIVE_SETTINGS}: unpacked over a configured folder it would replace the settings")
        check_texts(z, a.version)
        for name in files:
            if name.endswith(".png"):
                check_picture(name, z.read(name))

        shutil.rmtree(a.unpack_into, ignore_errors=True)
        a.unpack_into.mkdir(parents=True)
        z.extractall(a.unpack_into)
        check_upgrade_keeps_settings(z, a.unpack_into)

    if problems:
        sys.exit("\n".join(problems))
    print(f"{path.name}: {path.stat().st_size} bytes, {len(files)} files, unpacked into {a.unpack_into}")


if __name__ == "__main__":
    main()
