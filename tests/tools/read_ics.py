#!/usr/bin/env python3
"""Reads a calendar file with python3-icalendar, a parser independent of the
one that wrote it, and prints one line per event: its kind, first day and
the day after its last ("predicted 2024-03-29 2024-03-30"). Exits non-zero
when the file does not parse or an event lacks what an all-day event needs."""
import sys

from icalendar import Calendar


def main():
    with open(sys.argv[1], "rb") as f:
        calendar = Calendar.from_ical(f.read())
    if calendar.name != "VCALENDAR" or str(calendar.get("VERSION")) != "2.0" or "PRODID" not in calendar:
        sys.exit("not an iCalendar 2.0 object with a PRODID")
    for event in calendar.walk("VEVENT"):
        for needed in ("UID", "DTSTAMP", "DTSTART", "DTEND"):
            if needed not in event:
                sys.exit("an event without " + needed)
        start = event.decoded("DTSTART")
        end = event.decoded("DTEND")
        if hasattr(start, "hour") or hasattr(end, "hour"):
            sys.exit("an event that is not all-day")
        print(str(event.get("X-PELDA-KIND")), start.isoformat(), end.isoformat())


main()
