#!/usr/bin/env python3
"""Reads a template's text form as a reader that knows only the component text format would:
objects with their properties, pictures by the class in their data. For each element it prints
one line: NAME CLASS LEFT,TOP WIDTHxHEIGHT, and for a picture "picture" with the picture's class,
and for a metafile its kind and its bounds' size in pixels."""
import re
import struct
import sys

TOKEN = re.compile(rb"\s*(?:(?P<str>(?:'(?:[^'\r\n]|'')*'|#\d+)+)|(?P<bin>\{[0-9A-Fa-f\s]*\})"
                   rb"|(?P<num>-?(?:\$[0-9A-Fa-f]+|[0-9][0-9.]*[sScCdD]?))|(?P<id>[A-Za-z_][A-Za-z0-9_.]*)|(?P<sym>[=+\[\]():,<>]))")


def tokens(data):
    pos = 0
    while True:
        m = TOKEN.match(data, pos)
        if not m:
            if data[pos:].strip():
                raise SystemExit("syntax error at %d" % pos)
            return
        pos = m.end()
        kind = m.lastgroup
        yield kind, m.group(kind)


def string_value(raw):
    out, i = [], 0
    while i < len(raw):
        if raw[i:i + 1] == b"'":
            j = i + 1
            while True:
                k = raw.index(b"'", j)
                if raw[k + 1:k + 2] == b"'":
                    j = k + 2
                    continue
                out.append(raw[i + 1:k].replace(b"''", b"'").decode("cp1250"))
                i = k + 1
                break
        else:
            m = re.match(rb"#(\d+)", raw[i:])
            out.append(chr(int(m.group(1))))
            i += len(m.group(0))
    return "".join(out)


def read(data):
    toks = list(tokens(data))
    root, stack, i, pending = None, [], 0, None
    while i < len(toks):
        kind, text = toks[i]
        if kind == "id" and text.lower() == b"object":
            name, cls = (toks[i + 1][1], toks[i + 3][1]) if toks[i + 2][1] == b":" else (b"", toks[i + 1][1])
            obj = {"name": name.decode(), "class": cls.decode(), "props": {}, "children": []}
            (stack[-1]["children"] if stack else []).append(obj)
            root = root or obj
            stack.append(obj)
            i += 4 if toks[i + 2][1] == b":" else 2
        elif kind == "id" and text.lower() == b"end":
            stack.pop()
            i += 1
        elif kind == "id" and toks[i + 1][1] == b"=":
            name, i = text.decode(), i + 2
            kind, value = toks[i]
            if kind == "str":
                parts = [string_value(value)]
                while i + 2 < len(toks) and toks[i + 1][1] == b"+":
                    i += 2
                    parts.append(string_value(toks[i][1]))
                stack[-1]["props"][name] = "".join(parts)
            elif kind == "bin":
                stack[-1]["props"][name] = bytes.fromhex(re.sub(rb"\s", b"", value[1:-1]).decode())
            elif value == b"[":
                while toks[i][1] != b"]":
                    i += 1
            else:
                stack[-1]["props"][name] = value.decode()
            i += 1
        else:
            raise SystemExit("unexpected %r" % text)
    return root


def picture(data):
    cls = data[1:1 + data[0]].decode()
    rest = data[1 + data[0]:]
    if cls != "TMetafile":
        return "picture %s" % cls
    emf = rest[4:]
    if struct.unpack_from("<I", emf, 0)[0] == 1 and emf[40:44] == b" EMF":
        left, top, right, bottom = struct.unpack_from("<4i", emf, 8)
        return "picture TMetafile EMF %dx%d" % (right - left + 1, bottom - top + 1)
    return "picture TMetafile other"


def main():
    root = read(open(sys.argv[1], "rb").read())
    for e in root["children"]:
        p = e["props"]
        line = "%s %s %s,%s %sx%s" % (e["name"], e["class"], p.get("Left"), p.get("Top"), p.get("Width"), p.get("Height"))
        if "Picture.Data" in p:
            line += " " + picture(p["Picture.Data"])
        print(line)


main()
