-- Level 12: the practice's own settings, one row: its base address with the
-- coordinates of its map point, and the connection settings of the FTP server
-- the practice sends files to. The FTP password is not kept here: each
-- workstation keeps it sealed in its own secret store, so FTPPass stays empty.

CREATE TABLE PracticeSettings (
    ID INTEGER PRIMARY KEY,
    BaseAddress VARCHAR(100),
    BaseTown VARCHAR(100),
    BaseZipCode VARCHAR(15),
    BaseCountry VARCHAR(100),
    BaseLongitude NUMERIC(13, 8) DEFAULT 0 NOT NULL,
    BaseLatitude NUMERIC(13, 8) DEFAULT 0 NOT NULL,
    FTPAddr VARCHAR(100),
    FTPUser VARCHAR(50),
    FTPPass VARCHAR(20),
    FTPPort NUMERIC(5, 0) DEFAULT 21 NOT NULL,
    FTPUDir VARCHAR(100),
    FTPActive SMALLINT DEFAULT 0 NOT NULL
);
INSERT INTO PracticeSettings (ID) VALUES (1);
