#!/usr/bin/env python3
"""Builds the game's word lists (assets/baza<code>) from the Debian dictionary packages.

Each output holds one word per line in stored form: upper case, Croatian LJ/NJ/DŽ written
as 1/2/3, only 4 to 9 tiles long, sorted, LF line ends, NFC. The dictionary packages are only
needed to regenerate the lists; the game and its tests read the committed files.

Usage: tools/wordlists/generate.py [--out DIR]   (default: the repository's assets/)
       tools/wordlists/generate.py --reports DB [--min-accounts N] [--out DIR] [--lists DIR]
           adds the words players reported (the backend's SQLite file, or a postgresql:// URL) to the
           blocklists and drops them from the committed word lists; needs no dictionary packages.
"""

import argparse
import re
import sqlite3
import subprocess
import sys
import unicodedata
from collections import Counter
from pathlib import Path

HERE = Path(__file__).resolve().parent
MIN_TILES, MAX_TILES = 4, 9
MIN_PER_LENGTH = 1000

SOURCES = {
    "EN": Path("/usr/share/dict/american-english"),
    "NJ": Path("/usr/share/dict/ngerman"),
    "FR": Path("/usr/share/dict/french"),
    "HR": Path("/usr/share/hunspell/hr_HR.dic"),
    "SR": Path("/usr/share/hunspell/sr_RS.dic"),
}

# Letters a stored word may use. Board fillers come from a smaller alphabet, but hidden
# French words keep their accents and ligature, so those letters are allowed in words.
ALPHABET = {
    "EN": "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "FR": "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "NJ": "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜß",
    "HR": "ABCČĆD3ĐEFGHIJKL1MN2OPRSŠTUVZŽ",
    "SR": "АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ",
}
WORD_EXTRA = {"FR": "ÀÂÇÉÈÊËÎÏÔŒÙÛÜŸ"}


def read_lines(path):
    text = path.read_text(encoding="utf-8").replace("\r", "")
    return [unicodedata.normalize("NFC", line) for line in text.split("\n") if line]


def hunspell_stems(path):
    """Stems of a .dic file (the first line is the entry count); flags are dropped."""
    lines = read_lines(path)[1:]
    return [line.split("/", 1)[0] for line in lines]


def upper(word):
    # str.upper() turns ß into SS; the German alphabet keeps ß as its own tile.
    return "ß".join(part.upper() for part in word.split("ß"))


# ---------------------------------------------------------------- English

ROMAN = re.compile(r"^m{0,4}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3})$")


def english_inflection_bases(word):
    """Bases from which `word` could be a regular plural, third person, past or -ing form."""
    bases = []
    if word.endswith("s"):
        bases.append(word[:-1])
        if word.endswith("es"):
            bases.append(word[:-2])
        if word.endswith("ies"):
            bases.append(word[:-3] + "y")
    if word.endswith("ed"):
        bases += [word[:-2], word[:-1]]
        if len(word) > 4 and word[-3] == word[-4]:
            bases.append(word[:-3])
        if word.endswith("ied"):
            bases.append(word[:-3] + "y")
    if word.endswith("ier") or word.endswith("iest"):
        bases.append(word[: word.rindex("i")] + "y")
    if word.endswith("ing"):
        bases += [word[:-3], word[:-3] + "e"]
        if len(word) > 5 and word[-4] == word[-5]:
            bases.append(word[:-4])
    return bases


def is_comparative(word, words):
    """-er/-est forms whose base and partner form are both listed (longer, longest)."""
    for ending, partner in (("er", "est"), ("est", "er")):
        if not word.endswith(ending):
            continue
        stem = word[: -len(ending)]
        for base in (stem, stem + "e", stem[:-1] if len(stem) > 2 and stem[-1] == stem[-2] else None):
            if base and base in words and stem + partner in words:
                return True
    return False


NAME_SOURCES = [SOURCES["EN"], SOURCES["HR"], Path("/usr/share/hunspell/sr_Latn_RS.dic")]


def proper_nouns():
    """Lower-cased names of people and places: the capitalised entries of the English list
    and of the Croatian and Latin-script Serbian dictionaries, which hold many foreign ones."""
    names = set()
    for path in NAME_SOURCES:
        stems = read_lines(path) if path.suffix != ".dic" else hunspell_stems(path)
        names.update(w.lower() for w in stems if w[:1].isupper() and w[1:].islower())
    return names


def english():
    words = {w for w in read_lines(SOURCES["EN"]) if re.fullmatch(r"[a-z]+", w)}
    keep = []
    for w in words:
        if not re.search(r"[aeiouy]", w) or ROMAN.match(w):
            continue  # abbreviations and numerals
        if any(b != w and b in words for b in english_inflection_bases(w)):
            continue
        if is_comparative(w, words):
            continue
        keep.append(w)
    return [upper(w) for w in keep]


# ---------------------------------------------------------------- French

FR_LETTERS = "a-zàâçéèêëîïôœùûüÿ"
# Conjugation endings by verb group: the infinitive ending and the endings that replace it.
# The plain present of -er verbs stays: it is very often a noun as well (porte, rage, cage).
FR_ER = ("er", "es ent ons ez ais ait aient ions iez ai as a âmes âtes èrent erai eras era "
               "erons erez eront erais erait erions eriez eraient asse asses ât assions "
               "assiez assent é ée és ées ant".split())
FR_IR = ("ir", "i is it issons issez issent issais issait issions issiez issaient irai iras ira "
               "irons irez iront irais irait irions iriez iraient isse isses ît îmes îtes "
               "irent ie ies issant".split())
FR_RE = ("re", "s ons ez ent ais ait aient ions iez rai ras ra rons rez ront rais rait rions "
               "riez raient is it îmes îtes irent isse isses ît issions issiez issent u ue us "
               "ues ant".split())
# Endings that no French lemma has; they catch the irregular verbs the rules above miss.
FR_NEVER_LEMMA = re.compile(r"(aient|erions|eriez|assions|assiez|issions|issiez|èrent|irent|"
                            r"âmes|âtes|îmes|îtes|ûmes|ûtes|ssent|ussiez|ussions|iez|ît|"
                            r"irai|iras|irons|irez|iront|.{3,}(?<!ass)ez)$")
# Finite endings of irregular verbs (induisait, décevais, renaissez): what is left, give or
# take its last two letters, must start an infinitive in -ir, -re or -oir.
FR_IRREGULAR = re.compile(r"^(.{4,}?)(erai|eras|era|erons|erez|eront|erais|erait|rai|ras|ra|"
                          r"rons|rez|ront|rais|rait|ais|ait|ions|ez|ons|ent|is|it|s)$")


def french_irregular_form(word, prefixes):
    m = FR_IRREGULAR.match(word)
    if m is None:
        return False
    stem = m.group(1)  # the stem may have grown a letter or two: induis-, renaiss-
    return any(len(stem) - cut >= 4 and stem[: len(stem) - cut] in prefixes for cut in (0, 1, 2))


def french_stem_variants(stem):
    """Spelling changes of -er verb stems: appelle, achète, commençons, mangeons, paie."""
    variants = {stem}
    if stem and stem[-1] in "lt":
        variants.add(stem + stem[-1])
    m = re.match(r"^(.*)[eé]([^aeiouyéèêë]+)$", stem)
    if m:
        variants.add(m.group(1) + "è" + m.group(2))
    if stem.endswith("c"):
        variants.add(stem[:-1] + "ç")
    if stem.endswith("g"):
        variants.add(stem + "e")
    if stem.endswith("y"):
        variants.add(stem[:-1] + "i")
    return variants


def french():
    words = {w for w in read_lines(SOURCES["FR"]) if re.fullmatch(f"[{FR_LETTERS}]+", w)}
    inflected = set()
    for group in (FR_ER, FR_IR, FR_RE):
        ending, suffixes = group
        for verb in (w for w in words if w.endswith(ending) and len(w) > len(ending) + 1):
            stems = {verb[: -len(ending)]}
            if ending == "er":
                stems = french_stem_variants(verb[:-2])
            for stem in stems:
                inflected.update(stem + s for s in suffixes)
    prefixes = set()
    for verb in (w for w in words if re.search("(ir|re|oir)$", w)):
        prefixes.update(verb[:n] for n in range(max(4, len(verb) - 4), len(verb)))
    names = proper_nouns()
    keep = []
    for w in words:
        if w in inflected or FR_NEVER_LEMMA.search(w) or french_irregular_form(w, prefixes):
            continue
        if not re.search("[aeiouyàâéèêëîïôœùûüÿ]", w):
            continue
        plural_bases = []
        if w[-1] in "sx":
            plural_bases.append(w[:-1])
        if w.endswith("aux"):
            plural_bases += [w[:-3] + "al", w[:-3] + "ail"]
        if any(b in words for b in plural_bases):
            continue
        if w in names and not (w + "s" in words or w + "x" in words):
            continue  # first names and places, listed in lower case and without a plural
        keep.append(w)
    return [upper(w) for w in keep]


# ---------------------------------------------------------------- German

DE_ADJ_ENDINGS = "e en er es em ere eren erer eres erem ste sten ster stes stem".split()
DE_VERB_ENDINGS = "e st est t et te test ten tet end ende enden ender endes endem".split()
DE_NOUN_ENDINGS = ["s", "es", "n", "en", "e", "er", "ern", "ens", "nen"]
DE_PLURAL_ENDINGS = ["n", "en", "e", "er", "ern", "nen", "se", "sen"]
UMLAUT = {"au": "äu", "aa": "ä", "oo": "ö", "a": "ä", "o": "ö", "u": "ü"}


def umlauted(noun):
    """The noun with its last vowel umlauted (Baum → Bäum, Saal → Säl), or None."""
    m = re.match(r"^(.*?)(au|aa|oo|a|o|u)([^aeiouäöü]*)$", noun)
    if not m:
        return None
    return m.group(1) + UMLAUT[m.group(2)] + m.group(3)


def german_verb_forms(verb):
    """Regular finite forms and participles of a lower-case infinitive, and its bare stem."""
    if re.search(r"[^aeiouäöü](el|er)n$", verb):
        stems = [verb[:-1], verb[:-3] + verb[-2]]  # lindern: linder-, lindr- (lindre)
    elif verb.endswith("en") and len(verb) >= 5:
        stems = [verb[:-2]]
    else:
        return set(), None
    forms = set()
    for stem in stems:
        forms.update(stem + e for e in DE_VERB_ENDINGS)
        forms.update("ge" + stem + "t" + e for e in [""] + DE_ADJ_ENDINGS)
    forms.update(verb + "d" + e for e in [""] + DE_ADJ_ENDINGS)
    return forms, stems[0]


def german_adjective(word, words):
    return all(word + e in words for e in ("e", "en", "es"))


def german():
    """Base forms, and some common inflected forms where base forms are too few."""
    words = {w for w in read_lines(SOURCES["NJ"])
             if re.fullmatch(r"[A-ZÄÖÜa-zäöüß][a-zäöüß]+", w)}
    lower = {w for w in words if w[0].islower()}
    nouns = words - lower
    verb_forms, bare_stems, adj_forms = set(), set(), set()
    for verb in lower:
        forms, stem = german_verb_forms(verb)
        verb_forms |= forms - {verb}
        if stem:
            bare_stems.add(stem)
    for adj in (w for w in lower if len(w) >= 3 and german_adjective(w, words)):
        adj_forms.update(adj + e for e in DE_ADJ_ENDINGS)
    noun_forms, plural_of = set(), {}
    for noun in nouns:
        um = umlauted(noun)
        forms = {noun + e for e in DE_NOUN_ENDINGS}
        if um:
            forms.update(um + e for e in ["", "e", "er", "en", "ern"])
        noun_forms |= forms - {noun}
        plural = {noun + e for e in DE_PLURAL_ENDINGS} | ({um + e for e in ["", "e", "er", "en"]} if um else set())
        plural_of[noun] = (plural - {noun}) & words
    names = proper_nouns()
    keep, plurals, verb_fallback = [], set(), set()
    for w in words:
        if not re.search("[aeiouyäöü]", w.lower()):
            continue
        if w in nouns:
            if w in noun_forms:
                continue
            # Names and places are capitalised like nouns. A common noun shows itself by a
            # plural; for a known name a demonym in -er (Bonner) does not count as one.
            plural = plural_of[w]
            if w.lower() in names:
                plural = {p for p in plural if not re.search("ern?$", p[len(w):])}
            if plural:
                keep.append(w)
                plurals |= plural
            elif w.lower() not in names and not w.endswith("s"):
                # The list lacks many plurals (Bote, Boten), but without one the word may be
                # a name or an abbreviation, so it is only a fallback. Genitives whose base
                # is missing (Ziels) are left out.
                plurals.add(w)
            continue
        if w in verb_forms or w in adj_forms:
            continue
        if german_adjective(w, words) or (re.search("(en|eln|ern)$", w) and w + "d" in words):
            keep.append(w)  # adjectives; infinitives, told from past plurals by their -end form
            continue
        # Bare stems (bleib, komm) and past forms of strong verbs (fand, trug) are common
        # verb forms: fallbacks. The latter have their own endings in the list (fanden).
        if w in bare_stems or any(w + e in words for e in ("en", "st", "t", "n")):
            verb_fallback.add(w)
            continue
        if w.endswith("st") and w[:-2] + "t" in words:
            continue  # second person (fährst)
        keep.append(w)
    # Fallback forms: noun plurals, the plain -e form of adjectives (rote, alte), verb forms.
    fallback = plurals | verb_fallback | {a + "e" for a in lower if german_adjective(a, words)}
    return [upper(w) for w in keep], [upper(w) for w in fallback]


# ---------------------------------------------------------------- Croatian

# Places where N+J or D+Ž are two letters, not the digraph (a prefix meets a root):
# in-jekcija, kon-jugacija, izvan-jezični, nad-živjeti, pod-župan ...
HR_SPLIT = [
    ("injek", "in·jek"), ("konjug", "kon·jug"), ("konjunk", "kon·junk"),
    ("konjukc", "kon·jukc"), ("konjukt", "kon·jukt"), ("izvanjez", "izvan·jez"),
    ("nadživ", "nad·živ"), ("nadžup", "nad·žup"), ("podžanr", "pod·žanr"),
    ("podžup", "pod·žup"), ("odživ", "od·živ"), ("predžid", "pred·žid"),
    ("predživ", "pred·živ"),
]


def croatian_stored(word):
    """Upper-case stored form: LJ, NJ, DŽ become 1, 2, 3 except at the known prefix seams."""
    for plain, split in HR_SPLIT:
        word = word.replace(plain, split)
    word = word.replace("dž", "3").replace("lj", "1").replace("nj", "2")
    return upper(word.replace("·", ""))


def has_vowel_or_syllabic_r(word):
    return re.search("[aeiouаеиоуrр]", word) is not None


def croatian():
    keep = []
    for w in set(hunspell_stems(SOURCES["HR"])):
        if not re.fullmatch("[abcčćdđefghijklmnoprsštuvzž]+", w) or ROMAN.match(w):
            continue  # capitalised names, abbreviations, numerals, foreign letters, digits
        if has_vowel_or_syllabic_r(w):
            keep.append(croatian_stored(w))
    return keep


# ---------------------------------------------------------------- Serbian

def serbian():
    entries = []
    for line in read_lines(SOURCES["SR"])[1:]:
        stem, _, flags = line.partition("/")
        entries.append((stem, set(flags.split(",")) if flags else set()))
    capitalised = {stem.lower() for stem, _ in entries if stem[:1].isupper()}
    # Place and family names also appear in lower case (халово, избице), with affix classes
    # of their own. Classes seen more often on such twins than elsewhere mark a name; a
    # lower-case word counts only if some entry of it has another class.
    on_twins, elsewhere = Counter(), Counter()
    for stem, flags in entries:
        if stem[:1].islower():
            (on_twins if stem in capitalised else elsewhere).update(flags)
    name_flags = {f for f in on_twins if on_twins[f] > elsewhere[f]}
    common = {stem for stem, flags in entries if stem[:1].islower() and flags - name_flags}
    keep = []
    for stem, flags in entries:
        # Entries without affix flags are mostly adverbial participles (-ући, -ајући).
        if not flags or stem not in common:
            continue
        if re.fullmatch("[абвгдђежзијклљмнњопрстћуфхцчџш]+", stem) and has_vowel_or_syllabic_r(stem):
            keep.append(upper(stem))
    return keep


# ---------------------------------------------------------------- labelled words

# Where a dictionary package marks usage, the marked words are kept out too. They are written
# to labelled-<code>.txt (one whole word a line), which the data test reads with the blocklists.
WORDNET = Path("/usr/share/wordnet")
# WordNet's usage domains "obscenity" (vulgarism, dirty word), "disparagement" (derogation) and
# "ethnic slur", as synset offsets in data.noun.
WORDNET_DOMAINS = {"07124340", "06717170", "06718862"}
DING = Path("/usr/share/trans/de-en")


def labelled_english():
    """Single-word lemmas whose most frequent WordNet sense (the first in the index) carries one
    of the usage domains; a word such as "queen" whose first sense is ordinary stays."""
    parts_of_speech = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
    marked = set()
    for pos, name in parts_of_speech.items():
        for line in (WORDNET / f"data.{name}").read_text(encoding="latin-1").splitlines():
            if line.startswith("  "):
                continue
            fields = line.split(" | ")[0].split()
            pointers = fields[4 + 2 * int(fields[3], 16):]
            for i in range(int(pointers[0])):
                symbol, offset = pointers[1 + 4 * i], pointers[2 + 4 * i]
                if symbol == ";u" and offset in WORDNET_DOMAINS:
                    marked.add((pos, fields[0]))
    words = set()
    for pos, name in parts_of_speech.items():
        for line in (WORDNET / f"index.{name}").read_text(encoding="latin-1").splitlines():
            if line.startswith("  "):
                continue
            fields = line.split()
            senses = fields[-int(fields[2]):]
            if re.fullmatch("[a-z]+", fields[0]) and (pos, senses[0]) in marked:
                words.add(fields[0])
    return words


def labelled_german():
    """Headwords marked [vulg.] in Ding's German-English dictionary that never stand unmarked
    as a headword elsewhere ("Schwanz" is also a tail, so it stays)."""
    marked, unmarked = set(), set()
    for line in DING.read_text(encoding="utf-8").splitlines():
        if line.startswith("#") or " :: " not in line:
            continue
        first = line.split(" :: ")[0].split(" | ")[0]
        for term in first.split("; "):
            head = re.split(r" [{\[(<]", term.strip())[0].strip()
            if re.fullmatch("[A-Za-zÄÖÜäöüß]+", head):
                (marked if "[vulg.]" in term else unmarked).add(head)
    return marked - unmarked


LABELLED = {"EN": labelled_english, "NJ": labelled_german}


def write_labelled():
    for code, source in LABELLED.items():
        words = sorted(source())
        header = "# Written by generate.py from the dictionary's usage labels; do not edit.\n"
        (HERE / f"labelled-{code.lower()}.txt").write_text(header + "".join(w + "\n" for w in words),
                                                         encoding="utf-8")


# ---------------------------------------------------------------- blocklists

def load_blocklist(code):
    """Entries in stored form: WORD (exact), PREFIX* (starts with), *PART* (contains), from the
    reviewed blocklist and, where the language has one, the labelled words."""
    entries = []
    for path in (HERE / f"blocklist-{code.lower()}.txt", HERE / f"labelled-{code.lower()}.txt"):
        if path.exists():
            entries += blocklist_entries(path, code)
    return entries


def blocklist_entries(path, code):
    entries = []
    for line in read_lines(path):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        core = line.strip("*")
        stored = croatian_stored(core) if code == "HR" else upper(core)
        entries.append((line.startswith("*"), line.endswith("*"), stored))
    return entries


def blocked(word, entries):
    for any_start, any_end, part in entries:
        if any_start and any_end:
            hit = part in word
        elif any_end:
            hit = word.startswith(part)
        elif any_start:
            hit = word.endswith(part)
        else:
            hit = word == part
        if hit:
            return True
    return False


BUILDERS = {"EN": english, "NJ": german, "FR": french, "HR": croatian, "SR": serbian}


def load_exclusions(code):
    """Words found in review not to be common words (names, abbreviations); optional."""
    path = HERE / f"exclude-{code.lower()}.txt"
    if not path.exists():
        return set()
    return {upper(line.strip()) for line in read_lines(path) if line.strip() and not line.startswith("#")}


def playable(words, code, entries, excluded):
    allowed = set(ALPHABET[code]) | set(WORD_EXTRA.get(code, ""))
    return {w for w in words if MIN_TILES <= len(w) <= MAX_TILES and set(w) <= allowed
            and w not in excluded and not blocked(w, entries)}


def build(code):
    """The sorted list for one language. A builder may also give fallback forms; they fill
    only the lengths that have fewer than MIN_PER_LENGTH base forms."""
    entries = load_blocklist(code)
    excluded = load_exclusions(code)
    made = BUILDERS[code]()
    base, fallback = made if isinstance(made, tuple) else (made, [])
    words = playable(base, code, entries, excluded)
    counts = Counter(len(w) for w in words)
    words |= {w for w in playable(fallback, code, entries, excluded) if counts[len(w)] < MIN_PER_LENGTH}
    return sorted(words)


# ---------------------------------------------------------------- players' reports

REPORTED_HEADER = "# Reported by players (generate.py --reports): offensive or not a word."
# Words are kept out once this many accounts have reported them, unless --min-accounts says otherwise.
MIN_ACCOUNTS = 3
REPORTS_QUERY = ("SELECT lang, word, count(DISTINCT account) FROM word_reports GROUP BY lang, word "
                 "HAVING count(DISTINCT account) >= {n} ORDER BY lang, word")


def reported_words(source, min_accounts):
    """(code, stored word) pairs that at least min_accounts distinct accounts reported, from the
    backend's database: an SQLite file, or a PostgreSQL URL read with psql."""
    query = REPORTS_QUERY.format(n=int(min_accounts))
    if source.startswith(("postgresql://", "postgres://")):
        out = subprocess.run(["psql", source, "-X", "-A", "-t", "-F", "\t", "-c", query], check=True,
                             capture_output=True, text=True).stdout
        rows = [line.split("\t") for line in out.splitlines() if line]
    else:
        connection = sqlite3.connect(f"file:{source}?mode=ro", uri=True)
        rows = connection.execute(query).fetchall()
        connection.close()
    return [(lang.upper(), unicodedata.normalize("NFC", word)) for lang, word, _ in rows if lang.upper() in BUILDERS]


def ordinary_spelling(word, code):
    """A stored word as the blocklists write it: lower case, Croatian 1/2/3 as lj/nj/dž."""
    if code == "HR":
        word = word.replace("1", "LJ").replace("2", "NJ").replace("3", "DŽ")
    return word.lower()


def add_reports(source, min_accounts, lists, out):
    """Appends each reported word its blocklist does not already keep out, then drops the blocked
    words from the committed word list. Returns the words added, per language."""
    added = {}
    for code, word in reported_words(source, min_accounts):
        path = lists / f"blocklist-{code.lower()}.txt"
        entries = []
        for kind in ("blocklist", "labelled"):
            part = lists / f"{kind}-{code.lower()}.txt"
            if part.exists():
                entries += blocklist_entries(part, code)
        if blocked(word, entries):
            continue
        text = path.read_text(encoding="utf-8") if path.exists() else ""
        if REPORTED_HEADER not in text:
            text += ("" if text.endswith("\n") or not text else "\n") + REPORTED_HEADER + "\n"
        path.write_text(text + ordinary_spelling(word, code) + "\n", encoding="utf-8")
        added.setdefault(code, []).append(word)
    for code in added:
        entries = blocklist_entries(lists / f"blocklist-{code.lower()}.txt", code)
        listed = out / f"baza{code}"
        words = [w for w in read_lines(listed) if not blocked(w, entries)]
        listed.write_text("".join(w + "\n" for w in words), encoding="utf-8")
    return added


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=HERE.parent.parent / "assets")
    parser.add_argument("--reports", help="the backend's SQLite file or PostgreSQL URL")
    parser.add_argument("--min-accounts", type=int, default=MIN_ACCOUNTS)
    parser.add_argument("--lists", type=Path, default=HERE, help="the folder of the blocklists")
    args = parser.parse_args()
    if args.reports:
        added = add_reports(args.reports, args.min_accounts, args.lists, args.out)
        for code in BUILDERS:
            print(code, "reported words added:", len(added.get(code, [])), " ".join(added.get(code, [])))
        return
    write_labelled()
    short = False
    for code in BUILDERS:
        words = build(code)
        (args.out / f"baza{code}").write_text("".join(w + "\n" for w in words), encoding="utf-8")
        counts = Counter(len(w) for w in words)
        print(code, " ".join(f"{n}:{counts[n]}" for n in range(MIN_TILES, MAX_TILES + 1)))
        short |= any(counts[n] < MIN_PER_LENGTH for n in range(MIN_TILES, MAX_TILES + 1))
    if short:
        sys.exit(f"a list has fewer than {MIN_PER_LENGTH} words of some length")


if __name__ == "__main__":
    main()
