-- Level 9: the patient list in name order. The name index holds the
-- greek_upper() form and then the name itself, both in byte order (COLLATE
-- "C", as the searches compare them), so a search by a prefix of the name
-- (LIKE 'prefix%'), and the whole list, read their first page straight from
-- the index in the order shown, without sorting every match first.

DROP INDEX IF EXISTS Asthen_NameKey;
CREATE INDEX Asthen_NameKey ON Asthen ((greek_upper(AOnepon)) COLLATE "C", AOnepon COLLATE "C");
