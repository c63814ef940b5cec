-- Level 4: the preset texts the ready-comments pickers offer: the SMS texts
-- (SMSComSQL) and the agenda texts (BA_AJobs), each a code, the text, its
-- English form and the user who owns it (0: every user).

CREATE TABLE SMSComSQL (
    BaID INTEGER PRIMARY KEY AUTOINCREMENT,
    BaName VARCHAR(160),
    BaEngName VARCHAR(160),
    BaUserID NUMERIC(10, 0) DEFAULT 0
);

CREATE TABLE BA_AJobs (
    BaID INTEGER PRIMARY KEY AUTOINCREMENT,
    BaName VARCHAR(160),
    BaEngName VARCHAR(160),
    BaUserID NUMERIC(10, 0) DEFAULT 0
);
