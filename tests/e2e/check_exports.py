#!/usr/bin/python3
"""Reads the exports of a run back as other tools read them and holds them against the report.

  check_exports.py period REPORT CSV [COLUMN=VALUE ...]   a period report and its calls' CSV
  check_exports.py single REPORT CSV [COLUMN=VALUE ...]   einzel.ber and its CSV, line by row
  check_exports.py nodes REPORT CSV [COLUMN=VALUE ...]    AllNode.ber and its CSV, block by row
  check_exports.py chart SVG CSV day|month                the bars' heights against the CSV's costs
  check_exports.py utf8 CP437-FILE UTF8-FILE              the same text, once in each form

The CSV is read with Python's csv module; each COLUMN=VALUE must be the exact value of that column
in some row, so a field with a comma or a quote is seen to come back whole. Exits 1 with the reason
when anything disagrees.
"""
import csv
import re
import sys
import xml.etree.ElementTree as ElementTree

CALL_HEADER = ["datum", "zeit", "wochentag", "node", "rufnummer", "vorwahl", "zone", "zonenname", "status",
               "sekunden", "einheiten", "kosten", "waehrung"]
NODE_HEADER = ["node", "anrufe", "sekunden", "einheiten", "kosten", "waehrung"]


def fail(reason):
    print(reason)
    sys.exit(1)


def check(condition, reason):
    if not condition:
        fail(reason)


def read_csv(path, header):
    with open(path, "rb") as f:
        raw = f.read()
    check(raw.startswith((",".join(header) + "\r\n").encode()), f"{path}: header row is not {header}")
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f, strict=True))
    for number, row in enumerate(rows, 2):
        check(None not in row and None not in row.values(), f"{path} row {number}: not {len(header)} fields: {row}")
    return rows


def check_values_found(rows, expectations):
    for expectation in expectations:
        column, value = expectation.split("=", 1)
        check(any(row[column] == value for row in rows), f"no row has {column} = {value!r}")


def report_text(path):
    with open(path, "rb") as f:
        return f.read().decode("cp437")


def figure(text, label, pattern=r"(\d+)"):
    """The figure of the last line with the label."""
    found = list(re.finditer(re.escape(label) + r" \.* : +" + pattern, text))
    check(found, f"the report has no line '{label}'")
    return found[-1]


def cents(text):
    return round(float(text) * 100)


def check_cost(csv_cost, rows, report_cost, what):
    # Each row's cost is rounded to the cent on its own, the report's once.
    check(abs(csv_cost - report_cost) <= 0.01 * max(rows, 1) + 1e-9,
          f"{what}: CSV costs add up to {csv_cost:.2f}, the report says {report_cost:.2f}")


def period(report, rows):
    text = report_text(report)
    calls = int(figure(text, "Anzahl der ausgegangenen Anrufe").group(1))
    seconds = int(figure(text, "Die Anzahl der Connect Sekunden").group(1))
    units_line = figure(text, "Die Anzahl der verbrauchten Einheiten", r"(\d+) = +([\d.]+)")
    check(len(rows) == calls, f"{len(rows)} rows, the report counts {calls} calls")
    check(sum(int(r["sekunden"]) for r in rows) == seconds, "the rows' seconds differ from the report's")
    check(sum(int(r["einheiten"]) for r in rows) == int(units_line.group(1)), "the rows' units differ from the report's")
    check_cost(sum(float(r["kosten"]) for r in rows), len(rows), float(units_line.group(2)), "period")
    return f"{calls} calls, {seconds} seconds, {units_line.group(1)} units"


SINGLE_LINE = re.compile(r"(\d\d)\.(\d\d)\.(\d\d) (\d\d:\d\d) Mailed: (.*?) +(\d+) sek\. +(Ok|Failed) +(\d+) E\. = +"
                         r"([\d.]+) (\S+)\r$")


def single(report, rows):
    lines = [SINGLE_LINE.match(line) for line in report_text(report).split("\n")]
    lines = [line for line in lines if line]
    check(len(rows) == len(lines), f"{len(rows)} rows, the report lists {len(lines)} calls")
    for row, line in zip(rows, lines):
        day, month, year, time, node, seconds, result, units, amount, currency = line.groups()
        full_year = ("19" if int(year) >= 80 else "20") + year
        expected = {"datum": f"{full_year}-{month}-{day}", "node": node, "sekunden": seconds, "einheiten": units,
                    "kosten": amount, "waehrung": currency}
        found = {column: row[column] for column in expected}
        check(found == expected and row["zeit"].startswith(time + ":"), f"row {row} against line {line.group(0)!r}")
        check((result == "Failed") == (row["status"] == "FAIL"), f"status of row {row} against {result}")
    return f"{len(rows)} calls row by row"


NODE_BLOCK = re.compile(r" F\u00fcr den Node -> (.*) ist folgendes angefallen:\r\n\r\n"
                        r"(?:  # Anzahl der ausgegangenen Anrufe \.* : +(\d+) Anrufe\r\n"
                        r"  # Anzahl der verbrauchten Einheiten \.* : +(\d+) Einheit\(en\)\r\n"
                        r"  # Anzahl der Connectsekunden \.* : +(\d+) Sekunden\r\n"
                        r"  \u00b7 Preis zu entrichten an die Tele\*om \.* : +([\d.]+) (\S+)\r\n"
                        r"|  F\u00fcr diesen Node sind keine Kosten aufgelaufen\.\.\.\.\r\n)")


def nodes(report, rows):
    text = report_text(report)
    blocks = NODE_BLOCK.findall(text)
    check(len(rows) == len(blocks), f"{len(rows)} rows, the report has {len(blocks)} nodes")
    costly = []
    for row, (name, calls, units, seconds, amount, currency) in zip(rows, blocks):
        check(row["node"] == name, f"row {row} for node {name!r}")
        if not units:  # the report shows no figures for a node without units
            check(row["einheiten"] == "0", f"row {row}: the report says it cost nothing")
            continue
        check([row["anrufe"], row["einheiten"], row["sekunden"], row["kosten"], row["waehrung"]] ==
              [calls, units, seconds, amount, currency], f"row {row} against the block of {name!r}")
        costly.append(row)
    total_calls = int(figure(text, "Gesammtanzahl der ausgegangenen Anrufe").group(1))
    total_units = int(figure(text, "Gesammtanzahl der verbrauchten Einheiten").group(1))
    total_seconds = int(figure(text, "Gesammtanzahl der Connectsekunden").group(1))
    total_cost = float(figure(text, "Preis zu entrichten an die Tele*om", r"([\d.]+)").group(1))  # after the nodes
    check(sum(int(r["anrufe"]) for r in costly) == total_calls, "calls of the nodes with costs against the totals")
    check(sum(int(r["einheiten"]) for r in costly) == total_units, "units of the nodes with costs against the totals")
    check(sum(int(r["sekunden"]) for r in costly) == total_seconds, "seconds of the nodes with costs against the totals")
    check_cost(sum(float(r["kosten"]) for r in costly), len(costly), total_cost, "nodes")
    return f"{len(rows)} nodes block by row"


def chart(svg_path, rows, unit):
    heights = {}
    for rect in ElementTree.parse(svg_path).iter("{http://www.w3.org/2000/svg}rect"):
        found = re.fullmatch(r"bar-(\d+)-zone-(\d+)", rect.get("id", ""))
        if found:
            bar = int(found.group(1))
            heights[bar] = heights.get(bar, 0.0) + float(rect.get("height"))
    costs, counts = {}, {}
    for row in rows:
        year, month, day = row["datum"].split("-")
        bar = int(day if unit == "day" else month) - 1
        costs[bar] = costs.get(bar, 0.0) + float(row["kosten"])
        counts[bar] = counts.get(bar, 0) + 1
    costly = {bar for bar, cost in costs.items() if cost > 0}
    check(set(heights) == costly, f"bars drawn {sorted(heights)}, bars with costs {sorted(costly)}")
    check(len(costly) >= 2, "too few bars with costs to show proportion")
    scale = sum(heights.values()) / sum(costs.values())
    for bar in sorted(costly):
        # The CSV's costs are rounded to the cent per row, the chart's are not.
        allowed = scale * (0.005 * counts[bar] + 1e-4)
        check(abs(heights[bar] - scale * costs[bar]) <= allowed,
              f"bar {bar}: height {heights[bar]:.4f}, cost {costs[bar]:.2f} at {scale:.4f} pixels each")
    return f"{len(costly)} bars at {scale:.4f} pixels per unit of currency"


def utf8(cp437_path, utf8_path):
    expected = report_text(cp437_path).replace("\r\n", "\n")
    with open(utf8_path, "rb") as f:
        found = f.read().decode("utf-8")
    check(found == expected, f"{utf8_path} is not {cp437_path} in UTF-8 with LF line ends")
    return "same text"


def main(argv):
    mode = argv[1]
    if mode == "utf8":
        print(utf8(argv[2], argv[3]))
    elif mode == "chart":
        print(chart(argv[2], read_csv(argv[3], CALL_HEADER), argv[4]))
    else:
        rows = read_csv(argv[3], NODE_HEADER if mode == "nodes" else CALL_HEADER)
        print({"period": period, "single": single, "nodes": nodes}[mode](argv[2], rows))
        check_values_found(rows, argv[4:])


if __name__ == "__main__":
    main(sys.argv)
