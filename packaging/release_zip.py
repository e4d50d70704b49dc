"""A zip archive whose bytes depend only on its entries and one time stamp."""

import time
import zipfile

# A plain file, readable by all, as Info-ZIP records it on Unix.
_FILE_ATTRIBUTES = 0o100644 << 16
_UNIX = 3


def write_zip(path, entries, epoch):
    """Writes entries, (name, bytes) pairs, in their order, each dated epoch
    (seconds, taken as UTC, as zip times carry no zone), deflated at level 9
    by the zlib this interpreter's zlib module uses: the bytes are as fixed as
    that library (scripts/package.sh runs Debian's interpreter for Debian's)."""
    date_time = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(path, "w") as archive:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = _UNIX
            info.external_attr = _FILE_ATTRIBUTES
            archive.writestr(info, data, compresslevel=9)
