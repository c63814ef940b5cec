-- Level 13: the media viewer's photos of a property and their last update.

-- The files linked to a property, shown by the media viewer: the property
-- (PID), the full path, its date, category and the user who linked it, the
-- comment and the photo number (1 to 50; 0 none). A number is carried by one
-- photo of a property at most: the unique index keeps it so, whoever writes.
CREATE TABLE DmPDocs (
    DID INTEGER PRIMARY KEY AUTOINCREMENT,
    PID NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    DDocFile VARCHAR(200),
    DDate VARCHAR(23),
    DCateg NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    DUserID NUMERIC(11, 0) DEFAULT 0 NOT NULL,
    DComm VARCHAR(80),
    DPhotoNum NUMERIC(2, 0) DEFAULT 0 NOT NULL
);
CREATE INDEX DmPDocs_PID ON DmPDocs (PID, DDate);
CREATE UNIQUE INDEX DmPDocs_PhotoNum ON DmPDocs (PID, DPhotoNum) WHERE DPhotoNum > 0;

-- When and by whom the photos of a property were last changed; one row per
-- property.
CREATE TABLE DmPhoLUI (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    PID NUMERIC(11, 0) NOT NULL,
    LastUpdate VARCHAR(23),
    LastTime VARCHAR(5),
    LastUser NUMERIC(11, 0) DEFAULT 0 NOT NULL
);
CREATE UNIQUE INDEX DmPhoLUI_PID ON DmPhoLUI (PID);
