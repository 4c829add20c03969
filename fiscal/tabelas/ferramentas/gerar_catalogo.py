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


# Correções aplicadas depois da leitura do documento. O documento dá a estrutura
# como ela ficou em cada tabela, mas algumas tabelas não trazem campos que as
# atualizações de estrutura feitas na abertura acrescentam aos arquivos antigos;
# um arquivo novo precisa nascer com todos eles, senão só os arquivos antigos os
# teriam. Outros campos vêm mais estreitos do que os valores que recebem.
#
# Campos acrescentados ao fim da tabela, na ordem das atualizações que os criam.
ACRESCIMOS = {
    # Cadastro de empresas: município, pasta do arquivo SPED e dados de títulos
    # de contas a receber/pagar usados pelo cadastro e pelas regras de títulos.
    "EMPRESA2.DB": [
        ("COD_MUN", "Texto", 7),
        ("Sped_Path", "Texto", 254),
        ("CtaRP_Ind_Emit", "Texto", 1),
        ("CtaRP_Ind_Tit", "Texto", 2),
        ("CtaRP_Descr_Tit", "Texto", 100),
    ],
    # Títulos a receber e a pagar: emitente, espécie e descrição do título.
    "RCBR.DB": [("Ind_Emit", "Texto", 1), ("Ind_Tit", "Texto", 2), ("Descr_Tit", "Texto", 100)],
    "PGAR.DB": [("Ind_Emit", "Texto", 1), ("Ind_Tit", "Texto", 2), ("Descr_Tit", "Texto", 100)],
    # Controle de produção e estoque: código do serviço e do terminal.
    "RCPE.DB": [("CodigoServico", "Texto", 11), ("CodigoTerminal", "Texto", 10)],
}
# Campos cujo tipo ou tamanho muda: (tabela, campo) -> (tipo, tamanho).
CORRECOES = {
    # Faturamento do ano anterior é um valor em reais, como a atualização o cria.
    ("EMPRESA2.DB", "SN_FatAnoAnterior"): ("Moeda", 0),
    # Anexo do Simples Nacional e natureza da operação: o tamanho das atualizações.
    ("NOVOCFOP.DB", "SN_CodAnexo"): ("Texto", 2),
    ("SERV.DB", "NatzOprc"): ("Texto", 1),
    # O documento do controle de estoque é copiado dos livros e ligado a eles por
    # Espécie, Série, Nota e NotaA: precisa da largura dos livros (20).
    ("RCPE.DB", "Especie"): ("Texto", 20),
    ("RCPE.DB", "Nota"): ("Texto", 20),
    ("RCPE.DB", "NotaA"): ("Texto", 20),
    # O mapa fiscal recebe o número da nota e o número de série do equipamento.
    ("MAPAFISC.DB", "NCOOID"): ("Texto", 20),
    ("MAPAFISC.DB", "NumrSerieFabric"): ("Texto", 20),
}


def corrigir(tables):
    for (tabela, campo), (tipo, tamanho) in CORRECOES.items():
        campos = tables[tabela]["fields"]
        pos = [i for i, c in enumerate(campos) if c[0] == campo]
        assert len(pos) == 1, (tabela, campo)
        campos[pos[0]] = (campo, tipo, tamanho)
    for tabela, novos in ACRESCIMOS.items():
        campos = tables[tabela]["fields"]
        existentes = {c[0] for c in campos}
        for campo in novos:
            assert campo[0] not in existentes, (tabela, campo[0])
            campos.append(campo)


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
    corrigir(tables)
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
