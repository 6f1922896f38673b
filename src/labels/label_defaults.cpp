// The label settings file as the program ships it. A program folder whose file is missing or
// damaged is offered this content back.
#include "labels/label_file.h"

namespace trimora {

// Returns the shipped settings XML, which RestoreDefaultLabelSettings writes back when the program
// folder's file is missing or damaged. The text holds every element that
// LabelSettingsFile::Impl::Check asks for. Its Labels count of 5 matches its five Label elements,
// and its active index is 0. Each style has all thirteen children, with units 0 (mm) or 2 (inch).
// The Part, UsedTable and Offcut classes each have all eleven items, Material included, and a Qr
// element, so the text opens without the damaged-file error.
std::string_view DefaultLabelSettingsXml() {
    // Each style fills its sheet exactly, with SizeLength running across the page and SizeWidth
    // down it, as DrawLabelPreview reads them. A4 3x8: 3 x 70 = 210 mm wide, 8 x 37 + 0.5 + 0.5 =
    // 297 mm high. A4 2x7: 2 x 99.1 + one 2.5 gutter + 2 x 4.65 = 210, and 7 x 38.1 + 2 x 15.15 =
    // 297. Letter 3x10, in inches: 3 x 2.625 + two 0.125 gutters + 2 x 0.1875 = 8.5 wide, and 10 x
    // 1 + 0.5 + 0.5 = 11 high.
    static constexpr char kXml[] = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<trmx_label version="1.0">
  <Labels count="5" active="0">
    <Label Name="A4 3x8 - 70 x 37 mm">
      <SizeUnit>0</SizeUnit>
      <SizeWidth>37</SizeWidth>
      <SizeLength>70</SizeLength>
      <MarginUnit>0</MarginUnit>
      <MarginLeft>0</MarginLeft>
      <MarginRight>0</MarginRight>
      <MarginTop>0.5</MarginTop>
      <MarginBottom>0.5</MarginBottom>
      <GutterUnit>0</GutterUnit>
      <GutterHorizontal>0</GutterHorizontal>
      <GutterVertical>0</GutterVertical>
      <LayoutRows>8</LayoutRows>
      <LayoutColumns>3</LayoutColumns>
    </Label>
    <Label Name="A4 2x7 - 99.1 x 38.1 mm">
      <SizeUnit>0</SizeUnit>
      <SizeWidth>38.1</SizeWidth>
      <SizeLength>99.1</SizeLength>
      <MarginUnit>0</MarginUnit>
      <MarginLeft>4.65</MarginLeft>
      <MarginRight>4.65</MarginRight>
      <MarginTop>15.15</MarginTop>
      <MarginBottom>15.15</MarginBottom>
      <GutterUnit>0</GutterUnit>
      <GutterHorizontal>2.5</GutterHorizontal>
      <GutterVertical>0</GutterVertical>
      <LayoutRows>7</LayoutRows>
      <LayoutColumns>2</LayoutColumns>
    </Label>
    <Label Name="A4 3x7 - 70 x 42.3 mm">
      <SizeUnit>0</SizeUnit>
      <SizeWidth>42.3</SizeWidth>
      <SizeLength>70</SizeLength>
      <MarginUnit>0</MarginUnit>
      <MarginLeft>0</MarginLeft>
      <MarginRight>0</MarginRight>
      <MarginTop>0.45</MarginTop>
      <MarginBottom>0.45</MarginBottom>
      <GutterUnit>0</GutterUnit>
      <GutterHorizontal>0</GutterHorizontal>
      <GutterVertical>0</GutterVertical>
      <LayoutRows>7</LayoutRows>
      <LayoutColumns>3</LayoutColumns>
    </Label>
    <Label Name="A4 2x4 - 99.1 x 67.7 mm">
      <SizeUnit>0</SizeUnit>
      <SizeWidth>67.7</SizeWidth>
      <SizeLength>99.1</SizeLength>
      <MarginUnit>0</MarginUnit>
      <MarginLeft>4.65</MarginLeft>
      <MarginRight>4.65</MarginRight>
      <MarginTop>13.1</MarginTop>
      <MarginBottom>13.1</MarginBottom>
      <GutterUnit>0</GutterUnit>
      <GutterHorizontal>2.5</GutterHorizontal>
      <GutterVertical>0</GutterVertical>
      <LayoutRows>4</LayoutRows>
      <LayoutColumns>2</LayoutColumns>
    </Label>
    <Label Name="Letter 3x10 - 2 5/8 x 1 inch">
      <SizeUnit>2</SizeUnit>
      <SizeWidth>1</SizeWidth>
      <SizeLength>2.625</SizeLength>
      <MarginUnit>2</MarginUnit>
      <MarginLeft>0.1875</MarginLeft>
      <MarginRight>0.1875</MarginRight>
      <MarginTop>0.5</MarginTop>
      <MarginBottom>0.5</MarginBottom>
      <GutterUnit>2</GutterUnit>
      <GutterHorizontal>0.125</GutterHorizontal>
      <GutterVertical>0</GutterVertical>
      <LayoutRows>10</LayoutRows>
      <LayoutColumns>3</LayoutColumns>
    </Label>
  </Labels>
  <Content>
    <Part output="True" border="True">
      <Item>
        <Size output="True" bold="True" fontsize="11" text=""/>
        <Name output="True" bold="False" fontsize="9" text=""/>
        <Company output="False" bold="False" fontsize="8" text=""/>
        <Project output="False" bold="False" fontsize="8" text="Project: "/>
        <Author output="False" bold="False" fontsize="8" text="Author: "/>
        <Client output="False" bold="False" fontsize="8" text="Client: "/>
        <Address output="False" bold="False" fontsize="8" text=""/>
        <Phone output="False" bold="False" fontsize="8" text="Phone: "/>
        <Note output="False" bold="False" fontsize="8" text=""/>
        <Date output="False" bold="False" fontsize="8" text=""/>
        <Material output="False" bold="False" fontsize="8" text="Material: "/>
      </Item>
      <Qr output="False" size="20" place="0"/>
    </Part>
    <UsedTable output="True" border="True">
      <Item>
        <Size output="True" bold="True" fontsize="11" text=""/>
        <Name output="True" bold="False" fontsize="9" text=""/>
        <Company output="False" bold="False" fontsize="8" text=""/>
        <Project output="False" bold="False" fontsize="8" text="Project: "/>
        <Author output="False" bold="False" fontsize="8" text="Author: "/>
        <Client output="False" bold="False" fontsize="8" text="Client: "/>
        <Address output="False" bold="False" fontsize="8" text=""/>
        <Phone output="False" bold="False" fontsize="8" text="Phone: "/>
        <Note output="False" bold="False" fontsize="8" text=""/>
        <Date output="False" bold="False" fontsize="8" text=""/>
        <Material output="False" bold="False" fontsize="8" text="Material: "/>
      </Item>
      <Qr output="False" size="20" place="0"/>
    </UsedTable>
    <Offcut output="True" border="True">
      <Item>
        <Size output="True" bold="True" fontsize="11" text=""/>
        <Name output="False" bold="False" fontsize="8" text=""/>
        <Company output="False" bold="False" fontsize="8" text=""/>
        <Project output="False" bold="False" fontsize="8" text="Project: "/>
        <Author output="False" bold="False" fontsize="8" text="Author: "/>
        <Client output="False" bold="False" fontsize="8" text="Client: "/>
        <Address output="False" bold="False" fontsize="8" text=""/>
        <Phone output="False" bold="False" fontsize="8" text="Phone: "/>
        <Note output="False" bold="False" fontsize="8" text=""/>
        <Date output="False" bold="False" fontsize="8" text=""/>
        <Material output="False" bold="False" fontsize="8" text="Material: "/>
      </Item>
      <Qr output="False" size="20" place="0"/>
    </Offcut>
  </Content>
</trmx_label>
)xml";
    // sizeof counts the array's terminating null, so one character is taken off. The view then
    // ends with the line break after the closing tag. The array is static, so the view stays valid
    // after this function returns and for the rest of the run, whether it is written to a file or
    // parsed.
    return std::string_view(kXml, sizeof(kXml) - 1);
}

}  // namespace trimora
