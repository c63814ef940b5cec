-- Level 21: a session can tell whether other sessions changed a table since
-- it last looked. Each session counts its own writes to each table in
-- ChangeStamp, in rows of its own (no session ever waits for another's), by
-- a trigger after every statement that writes the table; the count is
-- written in the writer's transaction, so it shows to others with the rows,
-- at the commit. The sum of the other sessions' counts of a table changes
-- with every commit of theirs that wrote it, and with nothing else. A
-- session's first count of a table folds the counts of the sessions that
-- have ended into one row (Pid 0), skipping rows another session is folding
-- at that moment: the rows stay few and no sum ever drops. The rows have no
-- key of their own (a session's rows are written by that session alone), so
-- a backup's rows go back beside the restoring session's own. A table a
-- later level makes gets the trigger there too.

CREATE TABLE ChangeStamp (
    TableName VARCHAR(64) NOT NULL,
    Pid INTEGER NOT NULL,
    N BIGINT NOT NULL
);
CREATE INDEX ChangeStamp_Session ON ChangeStamp (TableName, Pid);

CREATE OR REPLACE FUNCTION note_table_change() RETURNS trigger LANGUAGE plpgsql AS $body$
DECLARE
    counted BIGINT;
BEGIN
    -- The table named by its own schema, never by the session's search path.
    EXECUTE format('UPDATE %I.changestamp SET n = n + 1 WHERE tablename = $1 AND pid = pg_catalog.pg_backend_pid()',
                   TG_TABLE_SCHEMA) USING TG_TABLE_NAME;
    GET DIAGNOSTICS counted = ROW_COUNT;
    IF counted = 0 THEN
        EXECUTE format('WITH gone AS (DELETE FROM %I.changestamp WHERE ctid = ANY (ARRAY('
                       'SELECT c.ctid FROM %I.changestamp AS c WHERE c.tablename = $1 AND (c.pid = 0 OR NOT EXISTS ('
                       'SELECT FROM pg_catalog.pg_stat_activity AS a WHERE a.pid = c.pid)) FOR UPDATE SKIP LOCKED)) '
                       'RETURNING n) INSERT INTO %I.changestamp (tablename, pid, n) '
                       'SELECT $1, 0, pg_catalog.sum(n) FROM gone HAVING pg_catalog.count(*) > 0',
                       TG_TABLE_SCHEMA, TG_TABLE_SCHEMA, TG_TABLE_SCHEMA) USING TG_TABLE_NAME;
        EXECUTE format('INSERT INTO %I.changestamp (tablename, pid, n) VALUES ($1, pg_catalog.pg_backend_pid(), 1)',
                       TG_TABLE_SCHEMA) USING TG_TABLE_NAME;
    END IF;
    RETURN NULL;
END
$body$;

DO $body$
DECLARE
    t TEXT;
BEGIN
    FOR t IN SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = pg_catalog.current_schema()
             AND tablename <> 'changestamp' LOOP
        EXECUTE format('CREATE TRIGGER %I AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %I '
                       'FOR EACH STATEMENT EXECUTE FUNCTION note_table_change()', t || '_changed', t);
    END LOOP;
END
$body$;
