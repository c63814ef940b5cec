-- Level 6: user-defined printouts. UDPMaster holds one row per printout of a
-- table (TableID), UDPDetail one row per chosen column, ordered by PrintOrder.

CREATE TABLE UDPMaster (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Title VARCHAR(100) DEFAULT ' ' NOT NULL,
    TableID INTEGER DEFAULT 0 NOT NULL,
    FontID INTEGER DEFAULT 0 NOT NULL,
    FontSize INTEGER DEFAULT 0 NOT NULL,
    TitleFSize INTEGER DEFAULT 0 NOT NULL,
    HasGrid SMALLINT DEFAULT 0 NOT NULL,
    PortLandID INTEGER
);
CREATE INDEX UDPMaster_TableID ON UDPMaster (TableID);

CREATE TABLE UDPDetail (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    MasterID INTEGER DEFAULT 0 NOT NULL,
    ExprID INTEGER DEFAULT 0 NOT NULL,
    PrintOrder INTEGER DEFAULT 0 NOT NULL,
    Caption VARCHAR(100) DEFAULT ' ' NOT NULL
);
CREATE INDEX UDPDetail_MasterID ON UDPDetail (MasterID, PrintOrder);
