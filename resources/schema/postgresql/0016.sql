-- Level 16: the schema level gets a column of its own. Build keeps the build
-- of the program that last upgraded the database (3.01.0115 is build 115);
-- below this level it held the level. The upgrade writes both from here on,
-- the level of this script included.

ALTER TABLE Version ADD COLUMN SchemaLevel INTEGER;
