using (SqlConnection conn = new SqlConnection(connStr))
{
    conn.Open();
    using (SqlTransaction tran = conn.BeginTransaction())
    {
        try
        {
            // 每个命令都要设置 cmd.Transaction = tran;
            tran.Commit();
        }
        catch
        {
            tran.Rollback();
            throw;
        }
    }
}
