-- Level 18: the patient code, the doctor and the document category have one
-- type wherever a table holds them, the type of the key they name (INTEGER),
-- so that a comparison of the two meets the key's index. Each table is made
-- again with those columns as INTEGER and its rows copied over with their
-- keys, the key counter kept where it stood; a code outside INTEGER's range
-- (which names no row) becomes 0, none.

CREATE TABLE Documents_Keys (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    DocDate VARCHAR(23),
    ACode INTEGER DEFAULT 0,
    DoctorID INTEGER DEFAULT 0,
    CategoryID INTEGER DEFAULT 0,
    DocFile VARCHAR(200),
    Comments VARCHAR(80)
);
INSERT INTO Documents_Keys (ID, DocDate, ACode, DoctorID, CategoryID, DocFile, Comments)
    SELECT ID,
        DocDate,
        CASE WHEN ACode NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(ACode AS INTEGER) END,
        CASE WHEN DoctorID NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(DoctorID AS INTEGER) END,
        CASE WHEN CategoryID NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(CategoryID AS INTEGER) END,
        DocFile,
        Comments FROM Documents;
UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = 'Documents')
    WHERE name = 'Documents_Keys' AND (SELECT seq FROM sqlite_sequence WHERE name = 'Documents') > seq;
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'Documents_Keys', seq FROM sqlite_sequence WHERE name = 'Documents'
    AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'Documents_Keys');
DROP TABLE Documents;
ALTER TABLE Documents_Keys RENAME TO Documents;
CREATE INDEX Documents_ACode ON Documents (ACode);

CREATE TABLE Ajenda_Keys (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ACode INTEGER DEFAULT 0,
    ADate VARCHAR(23),
    DoctorID INTEGER DEFAULT 0,
    Notes TEXT,
    ATimeFrom VARCHAR(5),
    ATimeUpTo VARCHAR(5),
    AGoogleId VARCHAR(1024)
);
INSERT INTO Ajenda_Keys (ID, ACode, ADate, DoctorID, Notes, ATimeFrom, ATimeUpTo, AGoogleId)
    SELECT ID,
        CASE WHEN ACode NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(ACode AS INTEGER) END,
        ADate,
        CASE WHEN DoctorID NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(DoctorID AS INTEGER) END,
        Notes,
        ATimeFrom,
        ATimeUpTo,
        AGoogleId FROM Ajenda;
UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = 'Ajenda')
    WHERE name = 'Ajenda_Keys' AND (SELECT seq FROM sqlite_sequence WHERE name = 'Ajenda') > seq;
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'Ajenda_Keys', seq FROM sqlite_sequence WHERE name = 'Ajenda'
    AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'Ajenda_Keys');
DROP TABLE Ajenda;
ALTER TABLE Ajenda_Keys RENAME TO Ajenda;
CREATE INDEX Ajenda_ACode ON Ajenda (ACode);
CREATE INDEX Ajenda_Day ON Ajenda (ADate, DoctorID);
CREATE INDEX Ajenda_Google ON Ajenda (DoctorID, AGoogleId);

CREATE TABLE Cure_Keys (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    ACode INTEGER DEFAULT 0,
    CDate VARCHAR(23),
    CDoctor INTEGER DEFAULT 0,
    CDiabit SMALLINT DEFAULT 0,
    CDiabmemo TEXT,
    CSoulf NUMERIC(11, 0) DEFAULT 0,
    CDosI10 VARCHAR(27),
    CDigouan NUMERIC(11, 0) DEFAULT 0,
    CDosI11 VARCHAR(27),
    CAlla NUMERIC(11, 0) DEFAULT 0,
    CDosI12 VARCHAR(27),
    CInsoulin SMALLINT DEFAULT 0,
    CSxima NUMERIC(11, 0) DEFAULT 0,
    CProi1 NUMERIC(2, 0) DEFAULT 0,
    CProi2 NUMERIC(2, 0) DEFAULT 0,
    CMes1 NUMERIC(2, 0) DEFAULT 0,
    Cmes2 NUMERIC(2, 0) DEFAULT 0,
    CBrad1 NUMERIC(2, 0) DEFAULT 0,
    CBrad2 NUMERIC(2, 0) DEFAULT 0,
    CNyxta1 NUMERIC(2, 0) DEFAULT 0,
    CNyxta2 NUMERIC(2, 0) DEFAULT 0,
    CInslMemo TEXT,
    CYpertas SMALLINT DEFAULT 0,
    CAce NUMERIC(11, 0) DEFAULT 0,
    CBanast NUMERIC(11, 0) DEFAULT 0,
    CCa NUMERIC(11, 0) DEFAULT 0,
    CDiourit NUMERIC(11, 0) DEFAULT 0,
    CDosI1 VARCHAR(27),
    CDosI2 VARCHAR(27),
    CDosI3 VARCHAR(27),
    CDosI4 VARCHAR(27),
    CRestyper VARCHAR(50),
    CLipidem SMALLINT DEFAULT 0,
    CStatin NUMERIC(11, 0) DEFAULT 0,
    CFimPrat NUMERIC(11, 0) DEFAULT 0,
    CXolister NUMERIC(11, 0) DEFAULT 0,
    CDosI5 VARCHAR(27),
    CDosI6 VARCHAR(27),
    CDosI7 VARCHAR(27),
    CRestLip VARCHAR(50),
    CLipiMemo TEXT,
    CRestDrug SMALLINT DEFAULT 0,
    CFarmMemo TEXT,
    CComm7 VARCHAR(61),
    CComm8 VARCHAR(61),
    CAlla2 NUMERIC(11, 0) DEFAULT 0,
    CDosI13 VARCHAR(27)
);
INSERT INTO Cure_Keys (Id, ACode, CDate, CDoctor, CDiabit, CDiabmemo, CSoulf, CDosI10, CDigouan, CDosI11, CAlla, CDosI12, CInsoulin, CSxima, CProi1, CProi2, CMes1, Cmes2, CBrad1, CBrad2, CNyxta1, CNyxta2, CInslMemo, CYpertas, CAce, CBanast, CCa, CDiourit, CDosI1, CDosI2, CDosI3, CDosI4, CRestyper, CLipidem, CStatin, CFimPrat, CXolister, CDosI5, CDosI6, CDosI7, CRestLip, CLipiMemo, CRestDrug, CFarmMemo, CComm7, CComm8, CAlla2, CDosI13)
    SELECT Id,
        CASE WHEN ACode NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(ACode AS INTEGER) END,
        CDate,
        CASE WHEN CDoctor NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(CDoctor AS INTEGER) END,
        CDiabit,
        CDiabmemo,
        CSoulf,
        CDosI10,
        CDigouan,
        CDosI11,
        CAlla,
        CDosI12,
        CInsoulin,
        CSxima,
        CProi1,
        CProi2,
        CMes1,
        Cmes2,
        CBrad1,
        CBrad2,
        CNyxta1,
        CNyxta2,
        CInslMemo,
        CYpertas,
        CAce,
        CBanast,
        CCa,
        CDiourit,
        CDosI1,
        CDosI2,
        CDosI3,
        CDosI4,
        CRestyper,
        CLipidem,
        CStatin,
        CFimPrat,
        CXolister,
        CDosI5,
        CDosI6,
        CDosI7,
        CRestLip,
        CLipiMemo,
        CRestDrug,
        CFarmMemo,
        CComm7,
        CComm8,
        CAlla2,
        CDosI13 FROM Cure;
UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = 'Cure')
    WHERE name = 'Cure_Keys' AND (SELECT seq FROM sqlite_sequence WHERE name = 'Cure') > seq;
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'Cure_Keys', seq FROM sqlite_sequence WHERE name = 'Cure'
    AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'Cure_Keys');
DROP TABLE Cure;
ALTER TABLE Cure_Keys RENAME TO Cure;
CREATE INDEX Cure_ACode ON Cure (ACode);

CREATE TABLE Exetas_Keys (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    ACode INTEGER DEFAULT 0,
    ExDate VARCHAR(23),
    ExDoctor INTEGER DEFAULT 0,
    ExSn NUMERIC(3, 0) DEFAULT 0,
    ExSmg NUMERIC(3, 0) DEFAULT 0,
    ExHbarc NUMERIC(4, 1) DEFAULT 0,
    ExHbar NUMERIC(4, 1) DEFAULT 0,
    ExGenAima NUMERIC(5, 0) DEFAULT 0,
    ExHt NUMERIC(4, 1) DEFAULT 0,
    ExHb NUMERIC(4, 1) DEFAULT 0,
    ExAtmopet NUMERIC(5, 1) DEFAULT 0,
    ExGenour NUMERIC(4, 0) DEFAULT 0,
    ExOuroKal VARCHAR(1),
    ExOuria NUMERIC(3, 0) DEFAULT 0,
    ExKreat NUMERIC(4, 2) DEFAULT 0,
    ExKathkre NUMERIC(3, 0) DEFAULT 0,
    ExNatrio NUMERIC(3, 0) DEFAULT 0,
    ExKalio NUMERIC(3, 1) DEFAULT 0,
    ExGfr NUMERIC(3, 0) DEFAULT 0,
    ExSgot NUMERIC(3, 0) DEFAULT 0,
    ExSgpt NUMERIC(3, 0) DEFAULT 0,
    ExGgt NUMERIC(2, 0) DEFAULT 0,
    ExAf NUMERIC(3, 0) DEFAULT 0,
    ExLeykom NUMERIC(3, 1) DEFAULT 0,
    ExLeytini NUMERIC(3, 1) DEFAULT 0,
    ExOuriko NUMERIC(4, 1) DEFAULT 0,
    ExXolist NUMERIC(3, 0) DEFAULT 0,
    ExHdl NUMERIC(4, 1) DEFAULT 0,
    ExLdl NUMERIC(3, 0) DEFAULT 0,
    ExTrigLi NUMERIC(3, 0) DEFAULT 0,
    ExLp_a NUMERIC(4, 1) DEFAULT 0,
    ExApoa NUMERIC(5, 1) DEFAULT 0,
    ExApob NUMERIC(5, 1) DEFAULT 0,
    ExMl24H NUMERIC(3, 0) DEFAULT 0,
    ExMl8H NUMERIC(3, 0) DEFAULT 0,
    ExMemo TEXT,
    ExT3 NUMERIC(6, 2) DEFAULT 0,
    ExT4 NUMERIC(6, 2) DEFAULT 0,
    ExFT4 NUMERIC(6, 2) DEFAULT 0,
    ExTSH NUMERIC(6, 2) DEFAULT 0,
    ExCa NUMERIC(4, 1) DEFAULT 0,
    ExP NUMERIC(3, 1) DEFAULT 0
);
INSERT INTO Exetas_Keys (Id, ACode, ExDate, ExDoctor, ExSn, ExSmg, ExHbarc, ExHbar, ExGenAima, ExHt, ExHb, ExAtmopet, ExGenour, ExOuroKal, ExOuria, ExKreat, ExKathkre, ExNatrio, ExKalio, ExGfr, ExSgot, ExSgpt, ExGgt, ExAf, ExLeykom, ExLeytini, ExOuriko, ExXolist, ExHdl, ExLdl, ExTrigLi, ExLp_a, ExApoa, ExApob, ExMl24H, ExMl8H, ExMemo, ExT3, ExT4, ExFT4, ExTSH, ExCa, ExP)
    SELECT Id,
        CASE WHEN ACode NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(ACode AS INTEGER) END,
        ExDate,
        CASE WHEN ExDoctor NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(ExDoctor AS INTEGER) END,
        ExSn,
        ExSmg,
        ExHbarc,
        ExHbar,
        ExGenAima,
        ExHt,
        ExHb,
        ExAtmopet,
        ExGenour,
        ExOuroKal,
        ExOuria,
        ExKreat,
        ExKathkre,
        ExNatrio,
        ExKalio,
        ExGfr,
        ExSgot,
        ExSgpt,
        ExGgt,
        ExAf,
        ExLeykom,
        ExLeytini,
        ExOuriko,
        ExXolist,
        ExHdl,
        ExLdl,
        ExTrigLi,
        ExLp_a,
        ExApoa,
        ExApob,
        ExMl24H,
        ExMl8H,
        ExMemo,
        ExT3,
        ExT4,
        ExFT4,
        ExTSH,
        ExCa,
        ExP FROM Exetas;
UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = 'Exetas')
    WHERE name = 'Exetas_Keys' AND (SELECT seq FROM sqlite_sequence WHERE name = 'Exetas') > seq;
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'Exetas_Keys', seq FROM sqlite_sequence WHERE name = 'Exetas'
    AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'Exetas_Keys');
DROP TABLE Exetas;
ALTER TABLE Exetas_Keys RENAME TO Exetas;
CREATE INDEX Exetas_ACode ON Exetas (ACode);

CREATE TABLE Klpict_Keys (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    ACode INTEGER DEFAULT 0,
    KDate VARCHAR(23),
    KDoctor INTEGER DEFAULT 0,
    KVaros NUMERIC(6, 2) DEFAULT 0,
    KHeight NUMERIC(4, 2) DEFAULT 0,
    KBmi NUMERIC(5, 1) DEFAULT 0,
    KSfixi NUMERIC(3, 0) DEFAULT 0,
    KWh NUMERIC(4, 2) DEFAULT 0,
    KHkg VARCHAR(80),
    KPersFixa SMALLINT DEFAULT 0,
    KPersFixd SMALLINT DEFAULT 0,
    KMemo TEXT,
    KAp1 NUMERIC(3, 0) DEFAULT 0,
    KAp2 NUMERIC(3, 0) DEFAULT 0,
    KW NUMERIC(4, 2) DEFAULT 0
);
INSERT INTO Klpict_Keys (Id, ACode, KDate, KDoctor, KVaros, KHeight, KBmi, KSfixi, KWh, KHkg, KPersFixa, KPersFixd, KMemo, KAp1, KAp2, KW)
    SELECT Id,
        CASE WHEN ACode NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(ACode AS INTEGER) END,
        KDate,
        CASE WHEN KDoctor NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(KDoctor AS INTEGER) END,
        KVaros,
        KHeight,
        KBmi,
        KSfixi,
        KWh,
        KHkg,
        KPersFixa,
        KPersFixd,
        KMemo,
        KAp1,
        KAp2,
        KW FROM Klpict;
UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = 'Klpict')
    WHERE name = 'Klpict_Keys' AND (SELECT seq FROM sqlite_sequence WHERE name = 'Klpict') > seq;
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'Klpict_Keys', seq FROM sqlite_sequence WHERE name = 'Klpict'
    AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'Klpict_Keys');
DROP TABLE Klpict;
ALTER TABLE Klpict_Keys RENAME TO Klpict;
CREATE INDEX Klpict_ACode ON Klpict (ACode);

CREATE TABLE Nefro_Keys (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    ACode INTEGER DEFAULT 0,
    NDate VARCHAR(23),
    NDoctor INTEGER DEFAULT 0,
    NMl NUMERIC(5, 1) DEFAULT 0,
    NMl8 NUMERIC(5, 1) DEFAULT 0,
    NLefkoma NUMERIC(4, 1) DEFAULT 0,
    NKreatini NUMERIC(5, 1) DEFAULT 0,
    NGfr NUMERIC(3, 0) DEFAULT 0,
    NMemo TEXT,
    NPth NUMERIC(3, 0) DEFAULT 0,
    N25OHD3 NUMERIC(4, 1) DEFAULT 0
);
INSERT INTO Nefro_Keys (Id, ACode, NDate, NDoctor, NMl, NMl8, NLefkoma, NKreatini, NGfr, NMemo, NPth, N25OHD3)
    SELECT Id,
        CASE WHEN ACode NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(ACode AS INTEGER) END,
        NDate,
        CASE WHEN NDoctor NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(NDoctor AS INTEGER) END,
        NMl,
        NMl8,
        NLefkoma,
        NKreatini,
        NGfr,
        NMemo,
        NPth,
        N25OHD3 FROM Nefro;
UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = 'Nefro')
    WHERE name = 'Nefro_Keys' AND (SELECT seq FROM sqlite_sequence WHERE name = 'Nefro') > seq;
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'Nefro_Keys', seq FROM sqlite_sequence WHERE name = 'Nefro'
    AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'Nefro_Keys');
DROP TABLE Nefro;
ALTER TABLE Nefro_Keys RENAME TO Nefro;
CREATE INDEX Nefro_ACode ON Nefro (ACode);

CREATE TABLE Neuro_Keys (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    ACode INTEGER DEFAULT 0,
    NeDate VARCHAR(23),
    NeDoctor INTEGER DEFAULT 0,
    NeFootA SMALLINT DEFAULT 0,
    NeFootD SMALLINT DEFAULT 0,
    NeElkosA SMALLINT DEFAULT 0,
    NeElkosD SMALLINT DEFAULT 0,
    NeAxilA SMALLINT DEFAULT 0,
    NeAxilD SMALLINT DEFAULT 0,
    NePalestA SMALLINT DEFAULT 0,
    NePalestD SMALLINT DEFAULT 0,
    NeMemo TEXT
);
INSERT INTO Neuro_Keys (Id, ACode, NeDate, NeDoctor, NeFootA, NeFootD, NeElkosA, NeElkosD, NeAxilA, NeAxilD, NePalestA, NePalestD, NeMemo)
    SELECT Id,
        CASE WHEN ACode NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(ACode AS INTEGER) END,
        NeDate,
        CASE WHEN NeDoctor NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(NeDoctor AS INTEGER) END,
        NeFootA,
        NeFootD,
        NeElkosA,
        NeElkosD,
        NeAxilA,
        NeAxilD,
        NePalestA,
        NePalestD,
        NeMemo FROM Neuro;
UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = 'Neuro')
    WHERE name = 'Neuro_Keys' AND (SELECT seq FROM sqlite_sequence WHERE name = 'Neuro') > seq;
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'Neuro_Keys', seq FROM sqlite_sequence WHERE name = 'Neuro'
    AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'Neuro_Keys');
DROP TABLE Neuro;
ALTER TABLE Neuro_Keys RENAME TO Neuro;
CREATE INDEX Neuro_ACode ON Neuro (ACode);

CREATE TABLE Oftalm_Keys (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    ACode INTEGER DEFAULT 0,
    ODate VARCHAR(23),
    ODoctor INTEGER DEFAULT 0,
    OOxitA NUMERIC(2, 0) DEFAULT 0,
    OOxitD NUMERIC(2, 0) DEFAULT 0,
    OKatarA SMALLINT DEFAULT 0,
    OKatarD SMALLINT DEFAULT 0,
    OIpostrA SMALLINT DEFAULT 0,
    OIpostrD SMALLINT DEFAULT 0,
    OOxroA SMALLINT DEFAULT 0,
    OOxroD SMALLINT DEFAULT 0,
    OProparA SMALLINT DEFAULT 0,
    OProparD SMALLINT DEFAULT 0,
    OParagA SMALLINT DEFAULT 0,
    OParagD SMALLINT DEFAULT 0,
    OBlindA SMALLINT DEFAULT 0,
    OBlindD SMALLINT DEFAULT 0,
    OFotoA SMALLINT DEFAULT 0,
    OFotoD SMALLINT DEFAULT 0,
    OMemo TEXT,
    OFla VARCHAR(80)
);
INSERT INTO Oftalm_Keys (Id, ACode, ODate, ODoctor, OOxitA, OOxitD, OKatarA, OKatarD, OIpostrA, OIpostrD, OOxroA, OOxroD, OProparA, OProparD, OParagA, OParagD, OBlindA, OBlindD, OFotoA, OFotoD, OMemo, OFla)
    SELECT Id,
        CASE WHEN ACode NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(ACode AS INTEGER) END,
        ODate,
        CASE WHEN ODoctor NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(ODoctor AS INTEGER) END,
        OOxitA,
        OOxitD,
        OKatarA,
        OKatarD,
        OIpostrA,
        OIpostrD,
        OOxroA,
        OOxroD,
        OProparA,
        OProparD,
        OParagA,
        OParagD,
        OBlindA,
        OBlindD,
        OFotoA,
        OFotoD,
        OMemo,
        OFla FROM Oftalm;
UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = 'Oftalm')
    WHERE name = 'Oftalm_Keys' AND (SELECT seq FROM sqlite_sequence WHERE name = 'Oftalm') > seq;
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'Oftalm_Keys', seq FROM sqlite_sequence WHERE name = 'Oftalm'
    AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'Oftalm_Keys');
DROP TABLE Oftalm;
ALTER TABLE Oftalm_Keys RENAME TO Oftalm;
CREATE INDEX Oftalm_ACode ON Oftalm (ACode);

CREATE TABLE Agia_Keys (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    ACode INTEGER DEFAULT 0,
    AGDate VARCHAR(23),
    AGDoctor INTEGER DEFAULT 0,
    AGAee SMALLINT DEFAULT 0,
    AGAeeetos NUMERIC(4, 0) DEFAULT 0,
    AGsn SMALLINT DEFAULT 0,
    AGsnEtos NUMERIC(4, 0) DEFAULT 0,
    AGKoposi SMALLINT DEFAULT 0,
    AGkopetos NUMERIC(4, 0) DEFAULT 0,
    AGMemo TEXT,
    AGSfixisa SMALLINT DEFAULT 0,
    AGSfixisd SMALLINT DEFAULT 0,
    AGTriplexa SMALLINT DEFAULT 0,
    AGTriplexd SMALLINT DEFAULT 0,
    AGdspA VARCHAR(4),
    AGdspAEtos NUMERIC(4, 0) DEFAULT 0,
    AGdspD VARCHAR(4),
    AGdspDEtos NUMERIC(4, 0) DEFAULT 0,
    AGthetos NUMERIC(4, 0) DEFAULT 0,
    AGth SMALLINT DEFAULT 0,
    AGYperihog SMALLINT DEFAULT 0,
    AGSnComment VARCHAR(30),
    AGAeeComment VARCHAR(30),
    AGThComment VARCHAR(30),
    AGKopComment VARCHAR(30),
    AGDspDComment VARCHAR(30)
);
INSERT INTO Agia_Keys (Id, ACode, AGDate, AGDoctor, AGAee, AGAeeetos, AGsn, AGsnEtos, AGKoposi, AGkopetos, AGMemo, AGSfixisa, AGSfixisd, AGTriplexa, AGTriplexd, AGdspA, AGdspAEtos, AGdspD, AGdspDEtos, AGthetos, AGth, AGYperihog, AGSnComment, AGAeeComment, AGThComment, AGKopComment, AGDspDComment)
    SELECT Id,
        CASE WHEN ACode NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(ACode AS INTEGER) END,
        AGDate,
        CASE WHEN AGDoctor NOT BETWEEN -2147483648 AND 2147483647 THEN 0 ELSE CAST(AGDoctor AS INTEGER) END,
        AGAee,
        AGAeeetos,
        AGsn,
        AGsnEtos,
        AGKoposi,
        AGkopetos,
        AGMemo,
        AGSfixisa,
        AGSfixisd,
        AGTriplexa,
        AGTriplexd,
        AGdspA,
        AGdspAEtos,
        AGdspD,
        AGdspDEtos,
        AGthetos,
        AGth,
        AGYperihog,
        AGSnComment,
        AGAeeComment,
        AGThComment,
        AGKopComment,
        AGDspDComment FROM Agia;
UPDATE sqlite_sequence SET seq = (SELECT seq FROM sqlite_sequence WHERE name = 'Agia')
    WHERE name = 'Agia_Keys' AND (SELECT seq FROM sqlite_sequence WHERE name = 'Agia') > seq;
INSERT INTO sqlite_sequence (name, seq)
    SELECT 'Agia_Keys', seq FROM sqlite_sequence WHERE name = 'Agia'
    AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'Agia_Keys');
DROP TABLE Agia;
ALTER TABLE Agia_Keys RENAME TO Agia;
CREATE INDEX Agia_ACode ON Agia (ACode);
