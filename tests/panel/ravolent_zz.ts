<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zz">
<context>
    <name></name>
    <message id="skanti.closeprogr">
        <source>Close program</source>
        <translation>Programm beenden</translation>
    </message>
</context>
</TS>
