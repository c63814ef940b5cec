-- Level 17: greek_upper() folds ΐ and ΰ (dialytika with tonos) to Ι and Υ, as
-- it folds ϊ and ϋ; they are folded before upper(), which may give a letter
-- with no single capital as three characters. The name index holds
-- greek_upper() forms, so it is made again with the function as it is now; a
-- name with ΐ or ΰ is otherwise found by no search. It is dropped and made
-- anew (as level 9 made it), not reindexed: a reindex in the transaction that
-- replaced the function still computes its keys with the function it had.

CREATE OR REPLACE FUNCTION greek_upper(t TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN btrim(t) = '' THEN '' ELSE translate(upper(translate(t, 'ΐΰ', 'ΙΥ')), 'αβγδεζηθικλμνξοπρστυφχψωςάέήίόύώϊϋΆΈΉΊΌΎΏΪΫàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ', 'ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΣΑΕΗΙΟΥΩΙΥΑΕΗΙΟΥΩΙΥÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ') END $$;

DROP INDEX Asthen_NameKey;
CREATE INDEX Asthen_NameKey ON Asthen ((greek_upper(AOnepon)) COLLATE "C", AOnepon COLLATE "C");
