#!/usr/bin/env python3
"""Prints the table of ratios from the JSON files the benchmark programs wrote
(--benchmark_out=FILE --benchmark_out_format=json). Every ratio is product / baseline
measured in the same run, so below 1 means the product is faster (or smaller)."""

import json
import statistics
import sys

TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(paths):
    runs = {}
    for path in paths:
        with open(path, encoding="utf-8") as handle:
            document = json.load(handle)
        for entry in document.get("benchmarks", []):
            if entry.get("error_occurred"):
                print(f"error in {entry['name']}: {entry.get('error_message', '')}", file=sys.stderr)
                continue
            name = entry.get("run_name", entry["name"])
            aggregate = entry.get("aggregate_name")
            if entry.get("run_type") == "aggregate" and aggregate != "median":
                continue
            runs.setdefault(name, {"iterations": [], "median": None})
            if aggregate == "median":
                runs[name]["median"] = entry
            else:
                runs[name]["iterations"].append(entry)
    return runs


def find(runs, prefix):
    """The run whose name starts with prefix (names carry suffixes such as /real_time)."""
    for name, run in runs.items():
        if name == prefix or name.startswith(prefix + "/"):
            return run
    return None


def value(runs, prefix, key="real_time"):
    """A time in ns, or a counter, of the named run (the median over repetitions)."""
    run = find(runs, prefix)
    if run is None:
        return None
    entries = [run["median"]] if run["median"] else run["iterations"]
    if not entries:
        return None
    if key in ("real_time", "cpu_time"):
        values = [e[key] * TO_NS[e.get("time_unit", "ns")] for e in entries]
    else:
        values = [e[key] for e in entries if key in e]
    return statistics.median(values) if values else None


def ns(value_ns):
    if value_ns is None:
        return "n/a"
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if value_ns >= scale:
            return f"{value_ns / scale:.3g} {unit}"
    return f"{value_ns:.3g} ns"


def ratio(a, b):
    return f"{a / b:.3f}" if a is not None and b else "n/a"


def main(paths):
    runs = load(paths)
    rows = []

    def compare(label, product, baseline, shown=ns):
        rows.append((label, shown(product), shown(baseline), ratio(product, baseline)))

    for order in ("storage_order", "by_date"):
        compare(f"GetItemList 20-item page of 116 ({order.replace('_', ' ')}) / QJsonDocument page",
                value(runs, f"ItemListPage_GetItemList/{order}"), value(runs, f"ItemListPage_QJsonBaseline/{order}"))
    compare("item-list JSON writer alone / QJsonDocument, same 20 items",
            value(runs, "PageWriter_ItemListJson"), value(runs, "PageWriter_QJsonBaseline"))

    def per_item(count):
        total = value(runs, f"SearchList_FiveEntryFilter/{count}")
        return total / count if total is not None else None

    compare("GetSearchList per item: 10,000 items / 116 items", per_item(10000), per_item(116),
            lambda v: ns(v) + "/item" if v is not None else "n/a")
    compare("GetSearchList per item: 100,000 items / 10,000 items", per_item(100000), per_item(10000),
            lambda v: ns(v) + "/item" if v is not None else "n/a")

    def sorted_per_item(count):
        total = value(runs, f"ItemListByDate_PerStoredItem/{count}")
        return total / count if total is not None else None

    compare("GetItemList by date, per stored item: 1,000 items / 116 items", sorted_per_item(1000),
            sorted_per_item(116), lambda v: ns(v) + "/item" if v is not None else "n/a")

    load_product = value(runs, "FileLoad_FileLoadViaStringVersusRead", "product_ms")
    load_baseline = value(runs, "FileLoad_FileLoadViaStringVersusRead", "baseline_ms")
    load_ratio = value(runs, "FileLoad_FileLoadViaStringVersusRead", "ratio")
    rows.append(("FileLoadViaString 64 MiB / read() into malloc (median of paired runs)",
                 ns(load_product * 1e6) if load_product else "n/a",
                 ns(load_baseline * 1e6) if load_baseline else "n/a",
                 f"{load_ratio:.3f}" if load_ratio else "n/a"))

    compare("zevhost info process / minimal main-window program: wall time",
            value(runs, "Startup_ZevhostInfo"), value(runs, "Startup_MinimalWindow"))
    kib = lambda v: f"{v / 1024:.1f} MiB" if v is not None else "n/a"
    compare("zevhost info process / minimal main-window program: peak RSS",
            value(runs, "Startup_ZevhostInfo", "max_rss_KiB"), value(runs, "Startup_MinimalWindow", "max_rss_KiB"), kib)

    upload = value(runs, "Upload_SyncWindow")
    post = value(runs, "Upload_BarePostBaseline")
    tls = value(runs, "Upload_TlsConfiguration")
    host_steps = value(runs, "Upload_HostSteps")
    compare("UPLOAD click to reply's end / bare QNetworkAccessManager POST", upload, post)
    compare("  share of the click spent building the TLS configuration", tls, upload)
    compare("  share of the click spent in the host's writes (folder, file, GLB)", host_steps, upload)
    rest = upload - tls - host_steps if None not in (upload, tls, host_steps) else None
    compare("  the rest of the click (estimate) / bare POST", rest, post)
    ms = lambda v: f"{v:.2f} ms" if v is not None else "n/a"
    compare("longest gap between 5 ms ticks while waiting: UPLOAD / bare POST",
            value(runs, "Upload_SyncWindow", "max_tick_gap_ms"), value(runs, "Upload_BarePostBaseline", "max_tick_gap_ms"),
            ms)
    compare("click to first 5 ms tick (event loop blocked): UPLOAD / bare POST",
            value(runs, "Upload_SyncWindow", "first_tick_ms"), value(runs, "Upload_BarePostBaseline", "first_tick_ms"), ms)

    compare("UPLOAD answered with 100 MiB / with an empty body: peak RSS of the process",
            value(runs, "AnswerMemory_UploadPeakRss/answer_100MiB", "max_rss_KiB"),
            value(runs, "AnswerMemory_UploadPeakRss/empty_answer", "max_rss_KiB"), kib)

    headers = ("comparison (product / baseline)", "product", "baseline", "ratio")
    widths = [max(len(str(row[i])) for row in rows + [headers]) for i in range(4)]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(headers))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print(line(row))
    return 0 if all(row[3] != "n/a" for row in rows) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
