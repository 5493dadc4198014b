#!/usr/bin/env python3
"""Writes the statement files and the year the import cases read, as bytes (code page 932 or UTF-8).

Run it from this folder after changing one of them; the files are committed as they come out."""

def write(name, encoding, lines, eol="\r\n"):
    with open(name, "wb") as f:
        f.write(eol.join(lines).encode(encoding) + eol.encode())

# April 2026 to March 2027, May locked; the bank book 普通 (opening 200,000) holds the April salary.
periods = [f"f,2027/{m:02d}/01,2027/{m:02d}/{d},0" for m, d in ((1, 31), (2, 28), (3, 31))]
periods += [f"f,2026/{m:02d}/01,2026/{m:02d}/{d},{1 if m == 5 else 0}"
            for m, d in ((4, 30), (5, 31), (6, 30), (7, 31), (8, 31), (9, 30), (10, 31), (11, 30), (12, 31))]
write("import_year.exv", "cp932", [
    "d04=,2026/04/10,0,給与,ｷﾕｳﾖ ｶ)ﾔﾏﾀﾞ,250000,0,,預金,普通,預金,普通,",
    "z,預金,普通,200000,",
    *periods,
    "g,30000,4,1,2026,",
])

write("import_rules.dat", "cp932", ["ﾃﾞﾝｷ,水道光熱費,電気料金,", "atm,引出,,"])

# A bank's export: three lines before the column names, a row before the year, one in locked May, a total.
write("import_bank_cp932.csv", "cp932", [
    '"普通預金 入出金明細"',
    '"口座番号","1234567"',
    '"照会期間","2026/03/31～2026/05/31"',
    '"お取引日","お取引内容","お引出し","お預入れ","残高"',
    '"2026/3/31","ﾃｽｳﾘﾖｳ","110","","200,000"',
    '"2026/4/1","ﾃﾞﾝｷ ﾄｳｷﾖｳ","8,640","","191,360"',
    '"2026/4/10","ｷﾕｳﾖ ｶ)ﾔﾏﾀﾞ","","250,000","441,360"',
    '"2026/4/25","ATM","30,000","","411,360"',
    '"2026/5/7","ATM","10,000","","401,360"',
    '"合計","","48,750","250,000",""',
])

write("import_era_utf8.csv", "utf-8", [
    "取引明細",
    "取引日,内容,支払金額,預り金額,残高",
    '令和8年4月2日,ｽｲﾄﾞｳ,"￥３，３００",,"196,700円"',
    '令和8年4月20日,利息,,￥12,"446,712"',
    '合計,,"3,300",12,',
])

# The 4/12 balance leaves out the salary of 4/10 that the book holds.
write("import_mismatch_bom.csv", "utf-8-sig", [
    "日付,摘要,出金額,入金額,残高",
    '2026-04-05,カード ＡＭＡＺＯＮ,"1,980",,198020',
    '2026-04-12,振込 ｽｽﾞｷ,,"10,000",208020',
], eol="\n")

# A card statement without column names; a refund in parentheses.
write("import_card_noheader.csv", "cp932", [
    "ご利用明細 2026年4月分",
    "R08.04.03,ｺﾝﾋﾞﾆ,540",
    'R08.04.08,"ｶﾞｿﾘﾝ ｽﾀﾝﾄﾞ","4,200"',
    "R08.04.09,ﾍﾝﾋﾟﾝ,(1000)",
])

write("import_no_date.csv", "cp932", ["名前,金額", "A,100"])
write("import_bad_date.csv", "cp932", ["日付,摘要,出金,入金", "2026/4/30,A,100,", "2026/4/31,B,100,"])
write("import_bad_amount.csv", "cp932", ["日付,摘要,出金,入金", "2026/4/30,A,\"1,2O0\","])
with open("import_binary.csv", "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x10")

# The year as the first import case leaves it (its expected.out, worked out by hand), for the second.
with open("../cases/import_bank_rules_duplicate_and_left_out/expected.out", "rb") as f:
    imported = f.read()
with open("import_year_imported.exv", "wb") as f:
    f.write(imported)
