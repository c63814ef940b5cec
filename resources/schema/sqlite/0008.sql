-- Level 8: the patient search by name. A prefix of the name, ignoring case and
-- accents, is searched on the greek_upper() form of AOnepon; this index holds
-- that form, so the search reads only the matching names (a range on the
-- index, in binary order).

CREATE INDEX Asthen_NameKey ON Asthen (greek_upper(AOnepon));
