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
    ms = lambda v: f"{v:.2f} ms" if v is not None else "n/a"
    fixed = lambda v: f"{v:.3f}" if v is not None else "n/a"

    def compare(label, product, baseline, shown=ns):
        rows.append((label, shown(product), shown(baseline), ratio(product, baseline)))

    for order in ("storage_order", "by_date"):
        compare(f"GetItemList 20-item page of 116 ({order.replace('_', ' ')}) / QJsonDocument page",
                value(runs, f"ItemListPage_GetItemList/{order}"), value(runs, f"ItemListPage_QJsonBaseline/{order}"))
    compare("item-list JSON writer alone / QJsonDocument, same 20 items",
            value(runs, "PageWriter_ItemListJson"), value(runs, "PageWriter_QJsonBaseline"))

    def per_item(prefix, count):
        total = value(runs, f"{prefix}/{count}")
        return total / count if total is not None else None

    def faults(count):
        return value(runs, f"SearchList_FiveEntryFilter/{count}", "page_faults")

    def search_cell(count):
        time = per_item("SearchList_FiveEntryFilter", count)
        if time is None:
            return "n/a"
        fault_count = faults(count)
        return ns(time) + "/item" + (f", {fault_count:.1f} faults" if fault_count is not None else "")

    for larger, smaller in ((10000, 116), (100000, 10000)):
        product = per_item("SearchList_FiveEntryFilter", larger)
        baseline = per_item("SearchList_FiveEntryFilter", smaller)
        rows.append((f"GetSearchList per item: {larger:,} items / {smaller:,} items (page faults per search)",
                     search_cell(larger), search_cell(smaller), ratio(product, baseline)))

    def per_item_cell(v):
        return ns(v) + "/item" if v is not None else "n/a"

    stores = ((0, "catalogue copies"), (1, "distinct texts"))
    for store, store_name in stores:
        for smaller, larger in ((116, 10000), (10000, 1000000)):
            run = f"SearchList_AlternatingSizes/{smaller}/{larger}/{store}"
            rows.append((f"GetSearchList per item, sizes alternating, {store_name}: {larger:,} items / {smaller:,} items",
                         per_item_cell(value(runs, run, "larger_ns_per_item")),
                         per_item_cell(value(runs, run, "smaller_ns_per_item")), fixed(value(runs, run, "ratio"))))
            rows.append((f"  copying the same matches alone: {larger:,} items / {smaller:,} items",
                         per_item_cell(value(runs, run, "copy_larger_ns_per_item")),
                         per_item_cell(value(runs, run, "copy_smaller_ns_per_item")),
                         fixed(value(runs, run, "copy_ratio"))))
            rows.append(("  of the search's time, in the kernel (page faults, fresh pages cleared)",
                         per_item_cell(value(runs, run, "kernel_larger_ns_per_item")),
                         per_item_cell(value(runs, run, "kernel_smaller_ns_per_item")), "-"))
    run = "SearchList_AlternatingSizes/10000/1000000/2"
    rows.append(("  catalogue copies, each item's ID and name made anew one after another (where the texts lie; not a goal)",
                 per_item_cell(value(runs, run, "larger_ns_per_item")),
                 per_item_cell(value(runs, run, "smaller_ns_per_item")), fixed(value(runs, run, "ratio"))))
    run = "SearchList_VersusCopyingMatches/10000"
    rows.append(("GetSearchList at 10,000 items / copying the same matches (alternating)",
                 ms(value(runs, run, "search_ms")), ms(value(runs, run, "copy_ms")), fixed(value(runs, run, "ratio"))))
    run = "SearchDialog_ResultVersusWriter/10000"
    rows.append(("search dialog's result at 10,000 items / the writer alone on the same items",
                 per_item_cell(value(runs, run, "dialog_ns_per_item")),
                 per_item_cell(value(runs, run, "writer_ns_per_item")), fixed(value(runs, run, "ratio"))))
    for page, what in ((1, "GetItemList by date after a change"), (2, "GetItemList page 2 by date right after page 1")):
        for store, store_name in stores:
            run = f"ItemListByDate_AlternatingSizes/store:{store}/page:{page}"
            for larger in (100000, 1000000):
                rows.append((f"{what}, per stored item, {store_name}: {larger:,} / 1,000",
                             per_item_cell(value(runs, run, f"ns_per_item_{larger}")),
                             per_item_cell(value(runs, run, "ns_per_item_1000")),
                             fixed(value(runs, run, f"ratio_{larger}"))))
    for store, store_name in stores:
        peak = value(runs, f"ItemListByDate_FirstPagePeakMemory/1000000/{store}", "peak_MB")
        rows.append((f"first page by date at 1,000,000 items, {store_name}: peak heap / 31.6 MB",
                     f"{peak:.1f} MB" if peak is not None else "n/a", "31.6 MB",
                     fixed(peak / 31.6 if peak is not None else None)))
    for store, store_name in stores:
        per_character = value(runs, f"SearchDialog_ResultPeakMemory/100000/{store}", "peak_bytes_per_character")
        rows.append((f"search dialog's result to the host's text, 100,000 items, {store_name}: peak heap / 4 bytes, per character",
                     f"{per_character:.2f} B" if per_character is not None else "n/a", "4 B",
                     fixed(per_character / 4 if per_character is not None else None)))

    compare("GetItemList by date after a change, per stored item: 1,000 items / 116 items",
            per_item("ItemListByDate_PerStoredItem", 1000), per_item("ItemListByDate_PerStoredItem", 116),
            lambda v: ns(v) + "/item" if v is not None else "n/a")
    compare("GetItemList page 2 by date after page 1: 100,000 items / 116 items",
            value(runs, "ItemListPage_AfterFirstPage/100000"), value(runs, "ItemListPage_AfterFirstPage/116"))

    load_product = value(runs, "FileLoad_FileLoadViaStringVersusRead", "product_ms")
    load_baseline = value(runs, "FileLoad_FileLoadViaStringVersusRead", "baseline_ms")
    load_ratio = value(runs, "FileLoad_FileLoadViaStringVersusRead", "ratio")
    rows.append(("FileLoadViaString 64 MiB / read() into malloc (median of paired runs)",
                 ns(load_product * 1e6) if load_product else "n/a",
                 ns(load_baseline * 1e6) if load_baseline else "n/a",
                 f"{load_ratio:.3f}" if load_ratio else "n/a"))

    startup = "Startup_ZevhostInfoVersusHostBaselines"
    kib = lambda v: f"{v / 1024:.1f} MiB" if v is not None else "n/a"
    measured = lambda key: value(runs, startup, key)
    rows.append(("zevhost info / zevhost's host work alone: wall time (median of rotated runs)",
                 ms(measured("zevhost_ms")), ms(measured("baseline_ms")), fixed(measured("wall_vs_baseline"))))
    rows.append(("zevhost info / host work with QtNetwork loaded (floor): wall time",
                 ms(measured("zevhost_ms")), ms(measured("floor_ms")), fixed(measured("wall_vs_floor"))))
    compare("zevhost info / zevhost's host work alone: peak RSS", measured("zevhost_rss_KiB"),
            measured("baseline_rss_KiB"), kib)
    compare("zevhost info / host work with QtNetwork loaded (floor): peak RSS", measured("zevhost_rss_KiB"),
            measured("floor_rss_KiB"), kib)

    paired = "Upload_ClickVersusBaselines"
    click = value(runs, paired, "click_ms")
    rows.append(("UPLOAD click / same host writes + POST, same trust set (median of rotated runs)",
                 ms(click), ms(value(runs, paired, "fair_ms")), fixed(value(runs, paired, "click_vs_fair"))))
    rows.append(("UPLOAD click / the same host keeping one network access manager",
                 ms(click), ms(value(runs, paired, "kept_manager_ms")), fixed(value(runs, paired, "click_vs_kept_manager"))))
    rows.append(("UPLOAD click / bare POST (default configuration + test CA, no writes)",
                 ms(click), ms(value(runs, paired, "bare_ms")), fixed(value(runs, paired, "click_vs_bare"))))
    compare("  share of the click spent in the host's writes (folder, file, GLB)",
            value(runs, "Upload_HostSteps"), value(runs, "Upload_SyncWindow"))
    compare("  share of the click spent getting the TLS configuration",
            value(runs, "Upload_TlsConfiguration"), value(runs, "Upload_SyncWindow"))
    trust = "Upload_ExchangeTrustSets"
    rows.append(("  exchange, session resumed: the whole trust set / the test CA alone (new TLS context)",
                 ms(value(runs, trust, "full_ms")), ms(value(runs, trust, "alone_ms")),
                 fixed(value(runs, trust, "full_vs_alone"))))
    compare("longest gap between 5 ms ticks while waiting: UPLOAD / bare POST",
            value(runs, "Upload_SyncWindow", "max_tick_gap_ms"), value(runs, "Upload_BarePostBaseline", "max_tick_gap_ms"),
            ms)
    compare("click to first 5 ms tick (event loop blocked): UPLOAD / bare POST",
            value(runs, "Upload_SyncWindow", "first_tick_ms"), value(runs, "Upload_BarePostBaseline", "first_tick_ms"), ms)

    empty_answer = value(runs, "AnswerMemory_UploadPeakRss/empty_answer", "max_rss_KiB")
    for case, label in (("answer_100MiB", "answered with 100 MiB"),
                        ("endless_headers", "answered with header lines without end"),
                        ("endless_header_line", "answered with one header line without end"),
                        ("endless_status_line", "answered with a status line without end")):
        compare(f"UPLOAD {label} / with an empty body: peak RSS of the process",
                value(runs, f"AnswerMemory_UploadPeakRss/{case}", "max_rss_KiB"), empty_answer, kib)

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
