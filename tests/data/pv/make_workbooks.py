#!/usr/bin/python3
"""Writes the small module-database workbooks the PV tests read, in each format the program
reads. Needs python3-xlwt for the ".xls" file (not needed to build or test: the files are kept
in the repository). Run it in this folder."""
import zipfile
import xlwt

HEADING = ["Name", "Type", "Maker", "Pmax", "Umpp", "Impp", "Uoc", "Isc", "NOCT", "alfa", "beta",
           "gamma", "Rs", "Note 14", "Note 15", "Note 16", "Note 17", "Note 18"]
ROWS = [
    ["SunPower 300", "Mono", "black", 300, 54.7, 5.49, 64.9, 5.87, None, 2.9, -0.177, -0.38, 0.35,
     "roof", None, None, None, None],
    ["BigPanel", "Poly", None, 2500, 30, 8, 37, 8.5, 45, 3, -0.12, -0.4, 0.5, None, None, None, None, None],
    ["Comma", "Thin", None, 120, "30,5", 3.9, 40, 4.2, 200, None, None, None, None, None, None, None, None, None],
    [None, "Nameless", None, 100, 20, 5, 25, 5.5, 45, 3, -0.1, -0.4, 0.5, None, None, None, None, None],
]


def cell_text(v):
    return "" if v is None else str(v)


def write_xls(path):
    book = xlwt.Workbook()
    sheet = book.add_sheet("Modules")
    for c, h in enumerate(HEADING):
        sheet.write(0, c, h)
    for r, row in enumerate(ROWS, start=1):
        for c, v in enumerate(row):
            if v is not None:
                sheet.write(r, c, v)
    book.save(path)


def col_name(c):
    name = ""
    c += 1
    while c:
        c, rem = divmod(c - 1, 26)
        name = chr(65 + rem) + name
    return name


def write_xlsx(path):
    strings = []

    def sst(text):
        if text not in strings:
            strings.append(text)
        return strings.index(text)

    rows_xml = []
    for r, row in enumerate([HEADING] + ROWS, start=1):
        cells = []
        for c, v in enumerate(row):
            if v is None:
                continue
            ref = f"{col_name(c)}{r}"
            if isinstance(v, str):
                cells.append(f'<c r="{ref}" t="s"><v>{sst(v)}</v></c>')
            else:
                cells.append(f'<c r="{ref}"><v>{v}</v></c>')
        rows_xml.append(f'<row r="{r}">{"".join(cells)}</row>')
    ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    rns = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
        z.writestr("xl/workbook.xml", f'<?xml version="1.0"?><workbook {ns} {rns}><sheets><sheet name="Modules" sheetId="1" r:id="rId7"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" Type="worksheet" Target="worksheets/modules.xml"/></Relationships>')
        z.writestr("xl/worksheets/modules.xml", f'<?xml version="1.0"?><worksheet {ns}><sheetData>{"".join(rows_xml)}</sheetData></worksheet>')
        si = "".join(f"<si><t>{s}</t></si>" for s in strings)
        z.writestr("xl/sharedStrings.xml", f'<?xml version="1.0"?><sst {ns}>{si}</sst>')


def write_ods(path):
    rows_xml = []
    for row in [HEADING] + ROWS:
        cells = []
        for v in row:
            if v is None:
                cells.append("<table:table-cell/>")
            elif isinstance(v, str):
                cells.append(f'<table:table-cell office:value-type="string"><text:p>{v}</text:p></table:table-cell>')
            else:
                shown = str(v).replace(".", ",")
                cells.append(f'<table:table-cell office:value-type="float" office:value="{v}"><text:p>{shown}</text:p></table:table-cell>')
        rows_xml.append(f'<table:table-row>{"".join(cells)}</table:table-row>')
    # A real sheet ends with a huge run of repeated empty rows.
    rows_xml.append('<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>')
    content = ('<?xml version="1.0"?><office:document-content '
               'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
               'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
               'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">'
               '<office:body><office:spreadsheet><table:table table:name="Modules">'
               + "".join(rows_xml) +
               '</table:table><table:table table:name="Other"><table:table-row><table:table-cell '
               'office:value-type="string"><text:p>ignored</text:p></table:table-cell></table:table-row>'
               '</table:table></office:spreadsheet></office:body></office:document-content>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet", compress_type=zipfile.ZIP_STORED)
        z.writestr("content.xml", content)


def write_csv(path):
    lines = []
    for row in [HEADING] + ROWS:
        lines.append(";".join(cell_text(v).replace(".", ",") if not isinstance(v, str) else
                              (f'"{v}"' if ";" in v else v) for v in row))
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


write_xls("modules.xls")
write_xlsx("modules.xlsx")
write_ods("modules.ods")
write_csv("modules.csv")
