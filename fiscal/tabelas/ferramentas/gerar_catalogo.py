#!/usr/bin/env python3
"""Gera fiscal/tabelas/catalogo_dados.cpp a partir do documento de estrutura das
tabelas do programa fiscal (markdown: um título '#### `NOME.DB`' por tabela, a
tabela '| # | Field | Kind | Size |' dos campos e a linha 'Indexes: ...').

Rodado uma vez; o fonte gerado fica no repositório junto com este script.
Uso: gerar_catalogo.py DOCUMENTO.md SAIDA.cpp
"""
import re
import sys

KINDS = {
    "text": "Texto", "money": "Moeda", "number": "Numero", "logical": "Logico",
    "date": "Data", "autoincrement": "AutoIncremento", "integer": "Inteiro",
    "time": "Hora", "memo": "Memo", "graphic": "Grafico",
}
SCOPES = {"install": "Instalacao", "system": "Sistema", "company": "Empresa"}
# Grupo de assunto de cada tabela, pelo título da seção do documento que a declara.
GROUPS = {
    "Company, office and program tables": "Escritorio",
    "Participants, CFOP and reference tables": "Participantes",
    "Books of entries, exits and services": "Livros",
    "Other books, cash book, receivables and payables": "OutrosLivros",
    "Monthly tax control, assessment and payment-slip tables": "ControleMensal",
    "Accounting, LALUR and fixed-asset tables": "Contabilidade",
    "SPED parameter and document-complement tables": "Sped",
    "Fuel-station tables": "Postos",
    "SINTEGRA and NF Paulista staging tables": "Sintegra",
    "DAMEF statement tables": "Damef",
    "DES and GIA staging tables": "DesGia",
}


def cstr(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def parse(lines):
    # Ordem da verificação e escopo de cada tabela.
    sections = {}
    for ln in lines:
        m = re.match(r"^# \w+ (\d+\.\d+): (.*)$", ln)
        if m and m.group(2) in GROUPS:
            sections[m.group(1)] = GROUPS[m.group(2)]
    order = []
    for ln in lines:
        m = re.match(r"^\| (\d+) \| `([A-Z0-9_]+\.DB)` \| (install|system|company) \|.*\| ([0-9.]+) \|$", ln)
        if m:
            order.append((m.group(2), m.group(3), sections[m.group(4)]))
    tables = {}
    current = None
    for ln in lines:
        m = re.match(r"^#### `([A-Za-z0-9_]+\.DB)`\s*$", ln)
        if m:
            current = {"name": m.group(1), "fields": [], "indexes": None}
            tables[current["name"]] = current
            continue
        if current is None:
            continue
        m = re.match(r"^\| (\d+) \| `([^`]+)` \| (\w+) \| *(\d*) *\|", ln)
        if m and current["indexes"] is None:
            num, name, kind, size = int(m.group(1)), m.group(2), m.group(3), m.group(4)
            assert num == len(current["fields"]) + 1, (current["name"], num)
            current["fields"].append((name, KINDS[kind], int(size) if size else 0))
            continue
        if ln.startswith("Indexes:"):
            current["indexes"] = parse_indexes(ln, current["name"])
            current = None
    return order, tables


def parse_indexes(ln, table):
    body = ln[len("Indexes:"):].strip().rstrip(".")
    result = []
    if body == "none":
        return result
    parts = body.split("; secondary, case-insensitive: ")
    pk = parts[0]
    m = re.match(r"^primary key `([^`]+)`$", pk)
    assert m, (table, ln)
    result.append(("", m.group(1), False))
    if len(parts) > 1:
        for item in re.finditer(r"`([^`]+)` on `([^`]+)`( \(descending\))?", parts[1]):
            result.append((item.group(1), item.group(2), bool(item.group(3))))
    return result


def main():
    src, out = sys.argv[1], sys.argv[2]
    with open(src, encoding="utf-8") as f:
        lines = f.read().splitlines()
    order, tables = parse(lines)
    names = [n for n, _, _ in order]
    assert len(names) == len(set(names)) == len(tables), (len(names), len(tables))
    o = []
    o.append("// Gerado por fiscal/tabelas/ferramentas/gerar_catalogo.py: não editar à mão.")
    o.append("// Estrutura de todas as tabelas do programa fiscal, na ordem da verificação.")
    o.append('#include "fiscal/tabelas/catalogo.h"')
    o.append("")
    o.append("namespace fiscal::tabelas {")
    o.append("namespace {")
    o.append("using enum TipoCampo;")
    for name, _, _ in order:
        t = tables[name]
        ident = name.replace(".DB", "").replace("_", "")
        o.append("")
        o.append(f"constexpr DefCampo c{ident}[] = {{")
        for fname, kind, size in t["fields"]:
            o.append(f"    {{{cstr(fname)}, {kind}, {size}}},")
        o.append("};")
        if t["indexes"]:
            o.append(f"constexpr DefIndice i{ident}[] = {{")
            for iname, ifields, desc in t["indexes"]:
                o.append(f"    {{{cstr(iname)}, {cstr(ifields)}, {'true' if desc else 'false'}}},")
            o.append("};")
    o.append("")
    o.append("} // namespace")
    o.append("")
    o.append("extern const DefTabela kCatalogo[] = {")
    for name, scope, group in order:
        t = tables[name]
        ident = name.replace(".DB", "").replace("_", "")
        idx = f"i{ident}, std::size(i{ident})" if t["indexes"] else "nullptr, 0"
        o.append(f"    {{{cstr(name)}, EscopoTabela::{SCOPES[scope]}, GrupoTabela::{group}, c{ident}, std::size(c{ident}), {idx}}},")
    o.append("};")
    o.append("extern const std::size_t kQuantidadeTabelas = std::size(kCatalogo);")
    o.append("")
    o.append("} // namespace fiscal::tabelas")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(o) + "\n")
    print(f"{len(order)} tabelas, {sum(len(t['fields']) for t in tables.values())} campos")


if __name__ == "__main__":
    main()
