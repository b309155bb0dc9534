#!/usr/bin/env python3
"""Remakes the CHM test books of this folder with chmcmd (Debian package fp-utils).

The pages, sitemaps and projects are written here, compiled in a temporary folder and
the books copied beside this script:
  book.chm        a contents tree, pages in a sub-folder, a picture, a UTF-8 page and
                  a default page named where "/#SYSTEM" usually names it (offset 82)
  default74.chm   the same book with its default page at the other place (offset 74)
  nocontents.chm  pages without a sitemap or default page, one with a Chinese name
  pages1000.chm   1,000 pages and a sitemap of 1,000 entries, for the benchmark
Run it from anywhere: python3 MakeChmFixtures.py
"""

import os
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURE = os.path.join(HERE, "..", "..", "pictures", "tiny.gif")

GBK = "gbk"


def project(name, files, contents=None, default=None):
    lines = ["[OPTIONS]", "Compatibility=1.1 or later", "Compiled file=%s.chm" % name,
             "Display compile progress=No", "Language=0x804", "Title=%s" % name]
    if contents:
        lines.append("Contents file=%s" % contents)
    if default:
        lines.append("Default topic=%s" % default)
    lines += ["", "[FILES]"] + files
    return "\r\n".join(lines) + "\r\n"


def sitemap(items):
    """items: (level, name, local or None), level 1 at the top."""
    out = ['<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">', "<HTML><HEAD></HEAD><BODY>", "<UL>"]
    level = 1
    for item_level, name, local in items:
        while level < item_level:
            out.append("<UL>")
            level += 1
        while level > item_level:
            out.append("</UL>")
            level -= 1
        params = '<param name="Name" value="%s">' % name
        if local:
            params += '<param name="Local" value="%s">' % local
        out.append('<LI> <OBJECT type="text/sitemap">%s</OBJECT>' % params)
    out += ["</UL>"] * level + ["</BODY></HTML>"]
    return "\r\n".join(out) + "\r\n"


def write(folder, name, text, encoding="ascii"):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = text if isinstance(text, bytes) else text.encode(encoding)
    with open(path, "wb") as f:
        f.write(data)


def compile_book(folder, name):
    subprocess.run(["chmcmd", "--no-html-scan", name + ".hhp"], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(folder, name + ".chm")


def make_book(work):
    folder = os.path.join(work, "book")
    write(folder, "intro.htm", "<html><body><p>\u5f00\u59cb</p><a href=\"a/b.htm#part\">B</a></body></html>", GBK)
    write(folder, "a/b.htm", "<html><body><p>Page B</p><a href=\"../c.htm\">C</a>"
                             "<a href=\"http://example.org/\">web</a><img src=\"../pic.gif\"></body></html>")
    write(folder, "c.htm", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
                           "</head><body>C \u4e2d\u6587</body></html>", "utf-8")
    shutil.copy(PICTURE, os.path.join(folder, "pic.gif"))
    write(folder, "toc.hhc", sitemap([(1, "Intro", "intro.htm"), (1, "Part", None), (2, "B", "a/b.htm"),
                                      (1, "C", "c.htm")]))
    write(folder, "book.hhp", project("book", ["intro.htm", "a/b.htm", "c.htm", "pic.gif"], "toc.hhc", "c.htm"))
    return compile_book(folder, "book")


def system_offset(chm):
    """Where the bytes of "/#SYSTEM" begin in the file: it is stored uncompressed, and
    its third record holds the compiler's version text at offset 16."""
    with open(chm, "rb") as f:
        data = f.read()
    at = data.find(b"HHA Version")
    assert at > 16, "no /#SYSTEM version record"
    return at - 16


def make_default74(book, target):
    shutil.copy(book, target)
    base = system_offset(target)
    with open(target, "r+b") as f:
        f.seek(base + 74)
        f.write(b"a/b.htm\0")  # offset 74, ending at 81
        f.write(b"\0")         # offset 82: an empty name, so offset 74 is taken


def make_nocontents(work):
    folder = os.path.join(work, "nocontents")
    write(folder, "x.htm", "<p>x page</p>")
    write(folder, "y.txt", "y text")
    write(folder, "\u7ae0\u8282.htm", "<p>chapter</p>")
    write(folder, "style.css", "p {}")
    shutil.copy(PICTURE, os.path.join(folder, "pic.gif"))
    write(folder, "nocontents.hhp", project("nocontents", ["x.htm", "y.txt", "\u7ae0\u8282.htm", "style.css",
                                                            "pic.gif"]), "utf-8")
    return compile_book(folder, "nocontents")


def make_pages1000(work):
    folder = os.path.join(work, "pages1000")
    names = ["p%04d.htm" % i for i in range(1000)]
    for i, name in enumerate(names):
        write(folder, name, "<html><head><title>Page %d</title></head><body>%s</body></html>"
              % (i, "<p>Line %d of page %d with some words to read.</p>" * 20 % tuple(x for k in range(20) for x in (k, i))))
    items = []
    for i, name in enumerate(names):
        if i % 10 == 0:
            items.append((1, "Chapter %d" % (i // 10), name))
        else:
            items.append((2, "Section %d" % i, name))
    write(folder, "toc.hhc", sitemap(items))
    write(folder, "pages1000.hhp", project("pages1000", names, "toc.hhc", names[0]))
    return compile_book(folder, "pages1000")


def main():
    with tempfile.TemporaryDirectory() as work:
        book = make_book(work)
        shutil.copy(book, os.path.join(HERE, "book.chm"))
        make_default74(book, os.path.join(HERE, "default74.chm"))
        shutil.copy(make_nocontents(work), os.path.join(HERE, "nocontents.chm"))
        shutil.copy(make_pages1000(work), os.path.join(HERE, "pages1000.chm"))


if __name__ == "__main__":
    main()
