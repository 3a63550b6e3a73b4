// 标题超过 length 个字符时截断并加省略号
public static string CutTitle(string title, int length)
{
    if (string.IsNullOrEmpty(title) || title.Length <= length)
        return title;
    return title.Substring(0, length) + "…";
}
