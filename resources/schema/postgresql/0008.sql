-- Level 8: the patient search by name. A prefix of the name, ignoring case and
-- accents, is searched on the greek_upper() form of AOnepon; this index holds
-- that form in byte order (text_pattern_ops), so a LIKE 'prefix%' reads only
-- the matching names whatever the database's collation.

CREATE INDEX Asthen_NameKey ON Asthen (greek_upper(AOnepon) text_pattern_ops);
