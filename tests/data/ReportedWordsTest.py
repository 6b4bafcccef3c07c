#!/usr/bin/env python3
"""The word-list tool's report step against databases the real backend made (SQLite, and PostgreSQL read with
psql): words reported by at least
N distinct accounts of one language go into that language's blocklist (once) and out of its word list;
fewer accounts, another language's reports, and words a blocklist keeps out already add nothing.

Usage: tests/data/ReportedWordsTest.py BACKEND_PROGRAM SOURCE_DIR
"""
import os
import pwd
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

BACKEND, SOURCE = Path(sys.argv[1]), Path(sys.argv[2])
TOOL = SOURCE / "tools" / "wordlists" / "generate.py"
HEADER = "# Reported by players"


def migrate(folder, db):
    """Lets the backend migrate db (an SQLite file or a PostgreSQL URL): started until it listens, then stopped."""
    for name in ("key", "secret"):
        (folder / name).write_text("test-" + name + "\n")
        (folder / name).chmod(0o600)
    server = subprocess.Popen([str(BACKEND), "--db", str(db), "--port", "0", "--key-file", str(folder / "key"),
                               "--secret-file", str(folder / "secret")], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    try:
        line = server.stdout.readline()
        assert "listening" in line, f"the backend did not start: {line!r}"
    finally:
        server.terminate()
        server.wait(timeout=10)
        server.stdout.close()


def make_database(folder):
    db = folder / "backend.sqlite"
    migrate(folder, str(db))
    return db


def as_nobody():
    # PostgreSQL does not run as root; the test's own server runs as nobody then.
    if os.geteuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.setgid(nobody.pw_gid)
        os.setuid(nobody.pw_uid)


def postgres_binaries():
    """The folder of initdb and postgres of the newest PostgreSQL installed, or None."""
    found = sorted(p for p in Path("/usr/lib/postgresql").glob("*/bin") if (p / "initdb").exists() and (p / "postgres").exists())
    return found[-1] if found else None


class ReportStep(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp(prefix="reported-words-"))
        self.lists = self.dir / "lists"
        self.assets = self.dir / "assets"
        self.lists.mkdir()
        self.assets.mkdir()
        for path in (SOURCE / "tools" / "wordlists").glob("*-??.txt"):
            shutil.copy(path, self.lists)
        (self.assets / "bazaEN").write_text("CHAIR\nGARDEN\nHOUSE\nTABLE\n", encoding="utf-8")
        (self.assets / "bazaHR").write_text("KUĆA\n2OŽA\n", encoding="utf-8")
        (self.assets / "bazaNJ").write_text("HAUS\nTABLE\n", encoding="utf-8")
        self.db = make_database(self.dir)
        connection = sqlite3.connect(self.db)
        for i, name in enumerate(("Ana", "Boris", "Vesna"), start=1):
            connection.execute("INSERT INTO accounts (id, name, password, device, created, name_key) "
                               "VALUES (?, ?, 'x', 'd', 0, ?)", (i, name, name.lower()))
        reports = [
            ("en", "HOUSE", (1, 2, 3)),  # three accounts
            ("en", "GARDEN", (1, 2)),    # two
            ("en", "TABLE", (1,)),       # one here ...
            ("nj", "TABLE", (2, 3)),     # ... two in another language
            ("hr", "2OŽA", (1, 2, 3)),   # a Croatian digraph in stored form
            ("en", "COCK", (1, 2, 3)),   # the blocklist has it already
        ]
        for lang, word, accounts in reports:
            for account in accounts:
                connection.execute("INSERT INTO word_reports (account, lang, word, reason, at) VALUES (?, ?, ?, ?, 0)",
                                   (account, lang, word, "uvredljiva"))
        connection.commit()
        connection.close()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_step(self, min_accounts):
        subprocess.run([sys.executable, str(TOOL), "--reports", str(self.db), "--min-accounts", str(min_accounts),
                        "--lists", str(self.lists), "--out", str(self.assets)], check=True, capture_output=True)

    def added(self, code):
        text = (self.lists / f"blocklist-{code}.txt").read_text(encoding="utf-8")
        return text.split(HEADER, 1)[1].splitlines()[1:] if HEADER in text else []

    def words(self, code):
        return (self.assets / f"baza{code}").read_text(encoding="utf-8").split()

    def test_words_of_enough_accounts_are_blocked_once_and_leave_the_list(self):
        original = (SOURCE / "tools" / "wordlists" / "blocklist-en.txt").read_text(encoding="utf-8")
        self.run_step(3)
        self.assertEqual(self.added("en"), ["house"])
        self.assertEqual(self.added("hr"), ["njoža"])
        self.assertEqual(self.added("nj"), [])
        self.assertTrue((self.lists / "blocklist-en.txt").read_text(encoding="utf-8").startswith(original))
        self.assertEqual(self.words("EN"), ["CHAIR", "GARDEN", "TABLE"])
        self.assertEqual(self.words("HR"), ["KUĆA"])
        self.assertEqual(self.words("NJ"), ["HAUS", "TABLE"])
        # Again: nothing new.
        self.run_step(3)
        self.assertEqual(self.added("en"), ["house"])
        self.assertEqual(self.added("hr"), ["njoža"])

    def test_the_threshold_counts_distinct_accounts_per_language(self):
        self.run_step(2)
        self.assertEqual(self.added("en"), ["garden", "house"])
        self.assertEqual(self.added("nj"), ["table"])
        self.assertEqual(self.words("EN"), ["CHAIR", "TABLE"])
        self.assertEqual(self.words("NJ"), ["HAUS"])


class ReportStepOnPostgres(unittest.TestCase):
    """The same step reading a PostgreSQL database (with psql) that the backend migrated."""

    def setUp(self):
        binaries = postgres_binaries()
        if not binaries:
            self.skipTest("PostgreSQL is not installed (deps/install test installs it)")
        self.dir = Path(tempfile.mkdtemp(prefix="reported-words-pg-"))
        self.dir.chmod(0o777)
        data, sockets = self.dir / "data", self.dir / "sockets"
        sockets.mkdir()
        sockets.chmod(0o777)
        subprocess.run([str(binaries / "initdb"), "-D", str(data), "-U", "nobody", "--auth=trust", "--no-sync",
                        "-E", "UTF8", "--locale=C"], check=True, capture_output=True, preexec_fn=as_nobody)
        self.server = subprocess.Popen([str(binaries / "postgres"), "-D", str(data), "-k", str(sockets), "-c",
                                        "listen_addresses=", "-c", "fsync=off"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL, preexec_fn=as_nobody)
        self.url = f"postgresql:///postgres?host={sockets}&user=nobody"
        deadline = time.monotonic() + 20
        while subprocess.run(["psql", self.url, "-X", "-c", "SELECT 1"], capture_output=True).returncode != 0:
            self.assertLess(time.monotonic(), deadline, "postgres did not start")
            time.sleep(0.05)
        self.lists = self.dir / "lists"
        self.assets = self.dir / "assets"
        self.lists.mkdir()
        self.assets.mkdir()
        shutil.copy(SOURCE / "tools" / "wordlists" / "blocklist-sr.txt", self.lists)
        (self.assets / "bazaSR").write_text("КУЋА\nЉУБАВ\n", encoding="utf-8")
        migrate(self.dir, self.url)
        sql = ("INSERT INTO accounts (id, name, password, device, created, name_key) VALUES "
               "(1, 'Ana', 'x', 'd', 0, 'ana'), (2, 'Boris', 'x', 'd', 0, 'boris');"
               "INSERT INTO word_reports (account, lang, word, reason, at) VALUES "
               "(1, 'sr', 'ЉУБАВ', 'nijeRijec', 0), (2, 'sr', 'ЉУБАВ', 'uvredljiva', 0), (1, 'sr', 'КУЋА', 'nijeRijec', 0)")
        subprocess.run(["psql", self.url, "-X", "-v", "ON_ERROR_STOP=1", "-c", sql], check=True, capture_output=True)

    def tearDown(self):
        self.server.terminate()
        self.server.wait(timeout=20)
        shutil.rmtree(self.dir)

    def test_reported_words_come_from_the_postgresql_database_too(self):
        subprocess.run([sys.executable, str(TOOL), "--reports", self.url, "--min-accounts", "2", "--lists",
                        str(self.lists), "--out", str(self.assets)], check=True, capture_output=True)
        text = (self.lists / "blocklist-sr.txt").read_text(encoding="utf-8")
        self.assertEqual(text.split(HEADER, 1)[1].splitlines()[1:], ["љубав"])
        self.assertEqual((self.assets / "bazaSR").read_text(encoding="utf-8").split(), ["КУЋА"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
