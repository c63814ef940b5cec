-- Level 11: the document templates.

-- The catalogue: one row per entry of its tree. BaCode places the row: a
-- group "NN" or "NN.NN", a template "NN.NN.NNN", blank-padded to 9
-- characters. A template names its Office file, its header and footer
-- documents (ids of STplHead and STplFoot, 0 for none), the folder of the
-- documents made from it, automatic naming and its prefix, whether the merge
-- values are asked and merged, and the category and comment the new
-- document receives. Every column but the key has a default or allows NULL,
-- so a row is made with DEFAULT VALUES.
CREATE TABLE DocTmpl (
    BaID INTEGER PRIMARY KEY AUTOINCREMENT,
    BaCode VARCHAR(9),
    BaName VARCHAR(100),
    BaHeaderID NUMERIC(11, 0) DEFAULT 0,
    BaFile VARCHAR(200),
    BaFooterID NUMERIC(11, 0) DEFAULT 0,
    BaComm TEXT,
    BaPath VARCHAR(200),
    BaAuto SMALLINT DEFAULT 0,
    BaSuggest SMALLINT DEFAULT 0,
    BaPrefix VARCHAR(8),
    BaCategID NUMERIC(11, 0) DEFAULT 0,
    BaComment VARCHAR(80)
);
CREATE INDEX DocTmpl_Code ON DocTmpl (BaCode);

-- The header and footer documents a template may name: a name for the lists
-- and the document's full path.
CREATE TABLE STplHead (
    BaID INTEGER PRIMARY KEY AUTOINCREMENT,
    BaName VARCHAR(30),
    BaPath VARCHAR(200)
);

CREATE TABLE STplFoot (
    BaID INTEGER PRIMARY KEY AUTOINCREMENT,
    BaName VARCHAR(30),
    BaPath VARCHAR(200)
);
