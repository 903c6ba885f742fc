#!/usr/bin/env python3
"""An independent CalDAV client (python3-caldav) for the sync tests: it makes
the calendar, reads back what pelda-dates put there, and plays the user who
adds or edits events of their own on the server.

  caldav_peer.py SERVER USER PASSWORD make NAME        -> the new calendar's URL
  caldav_peer.py CALENDAR USER PASSWORD list           -> "kind first after uid alarm" per event, sorted
  caldav_peer.py CALENDAR USER PASSWORD add UID DATE SUMMARY
  caldav_peer.py CALENDAR USER PASSWORD edit UID SUMMARY [drop-mark]
PEER_CA names the certificate authority of a TLS server.
"""
import os
import sys

import caldav


def event_of(calendar, uid):
    for event in calendar.events():
        if str(event.icalendar_instance.walk("VEVENT")[0].get("UID")) == uid:
            return event
    sys.exit("no event " + uid)


def main():
    url, user, password, command, *rest = sys.argv[1:]
    # PEER_CA: the test authority of a TLS server.
    client = caldav.DAVClient(url, username=user, password=password, ssl_verify_cert=os.environ.get("PEER_CA", True))
    if command == "make":
        print(client.principal().make_calendar(name=rest[0], cal_id=rest[0]).url)
        return
    calendar = client.calendar(url=url)
    if command == "list":
        lines = []
        for event in calendar.events():
            for vevent in event.icalendar_instance.walk("VEVENT"):
                alarms = [str(a.get("TRIGGER").to_ical(), "ascii") for a in vevent.walk("VALARM")]
                lines.append(" ".join([str(vevent.get("X-PELDA-KIND", "-")), vevent.decoded("DTSTART").isoformat(),
                                       vevent.decoded("DTEND").isoformat() if "DTEND" in vevent else "-",
                                       str(vevent.get("UID")),
                                       ",".join(alarms) or "-"]))
        print("\n".join(sorted(lines)))
    elif command == "add":
        uid, date, summary = rest
        day = date.replace("-", "")
        calendar.save_event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test user//EN\r\nBEGIN:VEVENT\r\n"
                            f"UID:{uid}\r\nDTSTAMP:20240101T000000Z\r\nDTSTART;VALUE=DATE:{day}\r\n"
                            f"SUMMARY:{summary}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
    elif command == "edit":
        event = event_of(calendar, rest[0])
        vevent = event.icalendar_instance.walk("VEVENT")[0]
        vevent["SUMMARY"] = rest[1]
        if len(rest) > 2:
            del vevent["X-PELDA-KIND"]
        event.data = event.icalendar_instance.to_ical().decode()
        event.save()
    else:
        sys.exit("unknown command " + command)


main()
