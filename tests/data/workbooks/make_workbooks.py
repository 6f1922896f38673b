#!/usr/bin/python3
# Writes the small workbooks the reader tests use. Run once from this folder; the files it
# writes are kept in the repository, so the tests never need this script or a spreadsheet
# program.
import struct
import zipfile

CT = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
</Types>"""
RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""
NS = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')


def xlsx(path, sheets, shared, compress=zipfile.ZIP_DEFLATED):
    """sheets: list of (name, sheet xml body); shared: list of <si> bodies."""
    wb = '<?xml version="1.0" encoding="UTF-8"?>\n<workbook %s><sheets>' % NS
    rels = ('<?xml version="1.0" encoding="UTF-8"?>\n<Relationships xmlns="http://schemas.'
            'openxmlformats.org/package/2006/relationships">')
    # Ids deliberately not in sheet order, as real files often have them.
    for i, (name, _) in enumerate(sheets):
        wb += '<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (name, i + 1, 10 + i)
        rels += ('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/'
                 '2006/relationships/worksheet" Target="worksheets/sheet%d.xml"/>' % (10 + i, i + 1))
    wb += '</sheets></workbook>'
    rels += ('<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
             'relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
    sst = '<?xml version="1.0" encoding="UTF-8"?>\n<sst %s count="%d" uniqueCount="%d">' % (
        NS, len(shared), len(shared))
    sst += ''.join('<si>%s</si>' % s for s in shared) + '</sst>'
    with zipfile.ZipFile(path, 'w', compress) as z:
        z.writestr('[Content_Types].xml', CT)
        z.writestr('_rels/.rels', RELS)
        z.writestr('xl/workbook.xml', wb)
        z.writestr('xl/_rels/workbook.xml.rels', rels)
        z.writestr('xl/sharedStrings.xml', sst)
        for i, (_, body) in enumerate(sheets):
            z.writestr('xl/worksheets/sheet%d.xml' % (i + 1),
                       '<?xml version="1.0" encoding="UTF-8"?>\n<worksheet %s>%s</worksheet>'
                       % (NS, body))


shared = ['<t>Length</t>', '<t>Width</t>', '<t>Qty</t>', '<t>Name</t>', '<t>Side</t>',
          '<r><t>Top </t></r><r><rPr><b/></rPr><t>shelf</t></r><rPh><t>x</t></rPh>',
          '<t xml:space="preserve"> Back </t>', '<t>12,5</t>', '<t>Door</t>']
parts = ('<sheetData>'
         '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
         '<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c></row>'
         '<row r="2"><c r="A2"><v>720</v></c><c r="B2"><v>560</v></c><c r="C2"><v>2</v></c>'
         '<c r="D2" t="s"><v>4</v></c></row>'
         # a formula with its cached value, a rich-text shared string
         '<row r="3"><c r="A3"><v>0.30000000000000004</v></c><c r="B3"><f>B2/2</f><v>280</v></c>'
         '<c r="C3"><v>4</v></c><c r="D3" t="s"><v>5</v></c></row>'
         # cells without references follow on; a string formula; the empty cell B4 is missing
         '<row><c><v>1200.5</v></c><c r="C4"><f>1+1</f><v>2</v></c>'
         '<c t="str"><f>"Sh"&amp;"elf"</f><v>Shelf</v></c></row>'
         '<row r="5"><c r="A5" t="inlineStr"><is><t>600</t></is></c><c r="B5" s="1"><v>45306</v></c>'
         '<c r="C5" t="b"><v>1</v></c><c r="D5" t="s"><v>6</v></c><c r="E5"><v>1E-3</v></c></row>'
         '<row r="7"><c r="A7" t="s"><v>7</v></c><c r="B7"><v>300</v></c><c r="C7"><v>1</v></c>'
         '<c r="D7" t="s"><v>8</v></c><c r="E7"><v>99</v></c></row>'
         '<row r="9"><c r="A9"><v>1</v></c><c r="B9"><v>2</v></c></row>'
         '</sheetData><mergeCells count="1"><mergeCell ref="A9:B10"/></mergeCells>')
sheets_ = ('<sheetData>'
           '<row r="2"><c r="A2"><v>2750</v></c><c r="B2"><v>1830</v></c><c r="C2"><v>3</v></c>'
           '<c r="D2" t="inlineStr"><is><t>Oak 18</t></is></c></row>'
           '<row r="3"><c r="A3"><v>2800</v></c><c r="B3"><v>2070</v></c><c r="C3"><v>1</v></c></row>'
           '</sheetData>')
xlsx('cutlist.xlsx', [('Parts', parts), ('Stock sheets', sheets_)], shared)

# The same archive cut short, and one whose worksheet is not well-formed XML.
data = open('cutlist.xlsx', 'rb').read()
open('truncated.xlsx', 'wb').write(data[:len(data) // 2])
xlsx('malformed.xlsx', [('Parts', '<sheetData><row r="1"><c r="A1"><v>1</v></row>')], [])

# Forty megabytes of blanks inside a worksheet pack into a few kilobytes.
blank = ' ' * (40 << 20)
xlsx('bomb.xlsx', [('Parts', '<sheetData>' + blank + '</sheetData>')], [])
# The same, with the archive's own size fields claiming a tiny part.
data = bytearray(open('bomb.xlsx', 'rb').read())
big = struct.pack('<I', (40 << 20) + len('<?xml version="1.0" encoding="UTF-8"?>\n<worksheet '
                                          + NS + '><sheetData></sheetData></worksheet>'))
small = struct.pack('<I', 1000)
count = 0
pos = data.find(big)
while pos >= 0:
    data[pos:pos + 4] = small
    count += 1
    pos = data.find(big, pos + 4)
assert count == 2, count
open('bomb_lying.xlsx', 'wb').write(bytes(data))

ODS_CONTENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">
<office:body><office:spreadsheet>
<table:table table:name="Parts">
<table:table-column table:number-columns-repeated="5"/>
<table:table-header-rows><table:table-row>
<table:table-cell office:value-type="string"><text:p>Length</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>Width</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>Qty</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>Name</text:p></table:table-cell>
</table:table-row></table:table-header-rows>
<table:table-row table:number-rows-repeated="2">
<table:table-cell office:value-type="float" office:value="450"><text:p>450</text:p></table:table-cell>
<table:table-cell office:value-type="float" office:value="300.25" table:number-columns-repeated="2"><text:p>300,25</text:p></table:table-cell>
<table:table-cell office:value-type="string"><text:p>Shelf<text:s text:c="2"/>A</text:p></table:table-cell>
</table:table-row>
<table:table-row table:number-rows-repeated="3"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
<table:table-row>
<table:table-cell table:number-columns-spanned="2" office:value-type="string"><text:p>Merged</text:p></table:table-cell>
<table:covered-table-cell/>
<table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
<table:table-cell office:value-type="date" office:date-value="2024-01-15"><text:p>15.01.24</text:p></table:table-cell>
<table:table-cell table:number-columns-repeated="16379"/>
</table:table-row>
<table:table-row table:number-rows-repeated="1048569"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
</table:table>
<table:table table:name="Empty"><table:table-row><table:table-cell/></table:table-row></table:table>
</office:spreadsheet></office:body></office:document-content>
"""
with zipfile.ZipFile('cutlist.ods', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo('mimetype'), 'application/vnd.oasis.opendocument.spreadsheet')
    z.writestr('content.xml', ODS_CONTENT)

# A million rows repeated, each a full row of values, in a few hundred bytes.
with zipfile.ZipFile('repeat_bomb.ods', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('content.xml', ODS_CONTENT.split('<office:body>')[0] +
               '<office:body><office:spreadsheet><table:table table:name="A">'
               '<table:table-row table:number-rows-repeated="1000000">'
               '<table:table-cell office:value-type="float" office:value="1" '
               'table:number-columns-repeated="16384"/></table:table-row>'
               '</table:table></office:spreadsheet></office:body></office:document-content>')

# Text files: UTF-8 with a byte order mark and semicolons; Windows-1250 with tabs;
# UTF-8 without a mark, commas and quoted fields.
open('semicolon_utf8.csv', 'wb').write(
    '\ufeffLength;Width;Qty;Name\r\n720;560;2;Čelo\r\n"12,5";300;1;"Leđa; zadnja"\r\n'
    .encode('utf-8'))
open('tab_cp1250.csv', 'wb').write(
    'Length\tWidth\tQty\tName\n2750\t1830\t3\tHrast čvor\n2800\t2070\t1\tBukva ćošak\n'
    .encode('cp1250'))
open('quoted_comma.csv', 'wb').write(
    b'Length,Width,Qty,Name\n720,560,2,"Side, left"\n600,300,1,"Two\nlines ""quoted"""\n'
    b'450,300.5,4,Shelf\n')

# A kitchen cut list as an exporter writes it: headers in a row of their own, in another
# order than the part table's, one formula whose value was never computed (C4), and the stock
# sheets on a worksheet of their own.
kitchen = ('<sheetData>'
           '<row r="1"><c r="A1" t="inlineStr"><is><t>Name</t></is></c>'
           '<c r="B1" t="inlineStr"><is><t>LENGTH (mm)</t></is></c>'
           '<c r="C1" t="inlineStr"><is><t>width</t></is></c>'
           '<c r="D1" t="inlineStr"><is><t>Qty:</t></is></c></row>'
           '<row r="2"><c r="A2" t="inlineStr"><is><t>Side</t></is></c><c r="B2"><v>720</v></c>'
           '<c r="C2"><v>560</v></c><c r="D2"><v>2</v></c></row>'
           '<row r="3"><c r="A3" t="inlineStr"><is><t>Shelf</t></is></c><c r="B3"><v>564</v></c>'
           '<c r="C3"><v>540</v></c><c r="D3"><v>4</v></c></row>'
           '<row r="4"><c r="A4" t="inlineStr"><is><t>Top</t></is></c><c r="B4"><v>600</v></c>'
           '<c r="C4"><f>C2+20</f></c><c r="D4"><v>1</v></c></row>'
           '</sheetData>')
stock = ('<sheetData>'
         '<row r="1"><c r="A1" t="inlineStr"><is><t>Dužina</t></is></c>'
         '<c r="B1" t="inlineStr"><is><t>VISINA</t></is></c>'
         '<c r="C1" t="inlineStr"><is><t>Kom</t></is></c>'
         '<c r="D1" t="inlineStr"><is><t>Opis</t></is></c></row>'
         '<row r="2"><c r="A2"><v>2800</v></c><c r="B2"><v>2070</v></c><c r="C2"><v>3</v></c>'
         '<c r="D2" t="inlineStr"><is><t>Iverica bela</t></is></c></row>'
         '</sheetData>')
xlsx('kitchen.xlsx', [('Parts', kitchen), ('Stock', stock)], [])

with zipfile.ZipFile('formula.ods', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo('mimetype'), 'application/vnd.oasis.opendocument.spreadsheet')
    z.writestr('content.xml', ODS_CONTENT.split('<office:body>')[0] +
               '<office:body><office:spreadsheet><table:table table:name="A"><table:table-row>'
               '<table:table-cell office:value-type="float" office:value="5"/>'
               '<table:table-cell table:formula="of:=[.A1]*2"/>'
               '<table:table-cell table:formula="of:=[.A1]*3" office:value-type="float" '
               'office:value="15"/></table:table-row>'
               '</table:table></office:spreadsheet></office:body></office:document-content>')

# A cut list with a material column: the parts name their boards (the back panel none, so it
# goes on any board), the stock sheets say which board each row is. Row 5 of the parts names a
# material too long to keep.
def cells(row, values):
    out = '<row r="%d">' % row
    for col, value in zip('ABCDE', values):
        if value == '':
            continue
        if isinstance(value, str):
            out += '<c r="%s%d" t="inlineStr"><is><t>%s</t></is></c>' % (col, row, value)
        else:
            out += '<c r="%s%d"><v>%s</v></c>' % (col, row, value)
    return out + '</row>'


material_parts = ('<sheetData>' +
                  cells(1, ['Length', 'Width', 'Qty', 'Name', 'Material']) +
                  cells(2, [720, 560, 2, 'Side', 'Melamine white 18']) +
                  cells(3, [716.5, 396, 4, 'Door', 'Oak 18']) +
                  cells(4, [700, 500, 1, 'Back', '']) +
                  cells(5, [400, 300, 1, 'Shelf', 'Melamine white 18 mm, edged on all four sides']) +
                  '</sheetData>')
material_stock = ('<sheetData>' +
                  cells(1, ['Length', 'Width', 'Qty', 'Description', 'Material']) +
                  cells(2, [2800, 2070, 3, 'Egger', 'Melamine white 18']) +
                  cells(3, [2800, 2070, 1, 'Kronospan', 'Oak 18']) +
                  '</sheetData>')
xlsx('materials.xlsx', [('Parts', material_parts), ('Stock', material_stock)], [])
