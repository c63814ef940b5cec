-- Level 20: the database keeps the number of patients as rows come and go, so
-- the list of every patient knows how many there are without reading them
-- all (SQLite counts rows by reading every entry of an index, which grows
-- with the practice). The triggers write the count in the writer's own
-- transaction, so it always stands for the rows beside it; a table without a
-- row here is counted as before. Each trigger stands on one line: a script's
-- statement ends with the line that ends in a semicolon.

CREATE TABLE RowCount (
    TableName VARCHAR(64) NOT NULL PRIMARY KEY,
    N INTEGER NOT NULL
);
INSERT INTO RowCount (TableName, N) SELECT 'asthen', COUNT(*) FROM Asthen;
CREATE TRIGGER Asthen_Counted_In AFTER INSERT ON Asthen BEGIN UPDATE RowCount SET N = N + 1 WHERE TableName = 'asthen'; END;
CREATE TRIGGER Asthen_Counted_Out AFTER DELETE ON Asthen BEGIN UPDATE RowCount SET N = N - 1 WHERE TableName = 'asthen'; END;
