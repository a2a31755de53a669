#!/usr/bin/env python3
"""Reads contact files the way other programs do, for the export tests: a vCard file with
vobject and a CSV file with the csv module. Prints JSON: {"cards": [...], "rows": [...]}."""
import csv
import json
import sys

import vobject


def card_fields(card):
    out = {}
    for child in card.getChildren():
        name = child.name.upper()
        value = child.value
        if name == "ADR":
            value = [value.box, value.extended, value.street, value.city, value.region, value.code, value.country]
        elif name == "N":
            value = [value.family, value.given]
        elif isinstance(value, list):
            value = ";".join(value)
        types = [t.lower() for t in child.params.get("TYPE", [])]
        types = [x for t in types for x in t.split(",")]
        out.setdefault(name, []).append({"value": value, "types": types})
    return out


def main():
    vcf_path, csv_path = sys.argv[1], sys.argv[2]
    with open(vcf_path, encoding="utf-8", newline="") as f:
        cards = [card_fields(c) for c in vobject.readComponents(f.read())]
    with open(csv_path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    json.dump({"cards": cards, "rows": rows}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
