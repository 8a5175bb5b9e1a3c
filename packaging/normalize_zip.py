"""Rewrites a zip so that its bytes follow from the files' names, modes and
contents alone:

    python3 normalize_zip.py ZIP EPOCH

Every entry gets the one time EPOCH (seconds since 1970, read as UTC, so
the machine's time zone does not matter; before 1980, which a zip cannot
hold, it is 1980-01-01), the mode 0755 if it was executable or a folder
and 0644 otherwise, and no extra fields: no access or creation time, no
owner. The entries are sorted by name.
"""

import os
import sys
import time
import zipfile


def normalize(path, epoch):
    date_time = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(path) as source:
        entries = [(info, source.read(info)) for info in source.infolist()]
    entries.sort(key=lambda entry: entry[0].filename)
    partial = path + ".partial"
    with zipfile.ZipFile(partial, "w") as target:
        for old, data in entries:
            info = zipfile.ZipInfo(old.filename, date_time)
            info.create_system = 3  # Unix, whose mode the upper half holds
            folder = old.is_dir()
            executable = folder or (old.external_attr >> 16) & 0o111
            info.external_attr = (0o40755 if folder else 0o100755 if executable else 0o100644) << 16
            if folder:
                info.external_attr |= 0x10  # the MS-DOS folder flag
                info.compress_type = zipfile.ZIP_STORED
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
            target.writestr(info, data, compresslevel=9)
    os.replace(partial, path)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: normalize_zip.py ZIP EPOCH\n")
        return 2
    normalize(sys.argv[1], int(sys.argv[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
