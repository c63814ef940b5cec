-- Level 19: what the calendar synchronisation reads of the agenda in the
-- editions that keep the common agenda layout: an appointment's status
-- (1 an entry of the whole day, 2 a timed appointment), the kind and the key
-- of the record it links to (-1: made from a Google event), and the kind and
-- the key of the external record it stands for (0 none, 1 the external
-- register, 2 a court hearing); the contacts' phones and the court hearings
-- it names in an event. This edition's own rows keep 0 in all of them.
ALTER TABLE Ajenda ADD COLUMN AStatusId NUMERIC(11, 0) DEFAULT 0;
ALTER TABLE Ajenda ADD COLUMN LinkId NUMERIC(11, 0) DEFAULT 0;
ALTER TABLE Ajenda ADD COLUMN ACompanyID INTEGER DEFAULT 0;
ALTER TABLE Ajenda ADD COLUMN ExtLinkID NUMERIC(11, 0) DEFAULT 0;
ALTER TABLE Ajenda ADD COLUMN ExtRecID INTEGER DEFAULT 0;

-- A contact's phones, by the contact's key.
CREATE TABLE Phones (
    PID INTEGER NOT NULL PRIMARY KEY,
    PPhone1 VARCHAR(25),
    PPhone2 VARCHAR(25),
    PPhone3 VARCHAR(25),
    PPhone4 VARCHAR(25),
    PPhone5 VARCHAR(25),
    PPhone6 VARCHAR(25)
);

-- A court hearing: its kind, and whether it is held outside the seat.
CREATE TABLE CaDikas (
    DiID INTEGER PRIMARY KEY AUTOINCREMENT,
    DiEidos NUMERIC(11, 0) DEFAULT 0,
    DiEktos SMALLINT DEFAULT 0
);
