#!/usr/bin/env python3
"""Gera common/tabelas/catalogofolha_dados.cpp a partir do documento de estrutura
das tabelas da folha (markdown: um parágrafo '**`NOME.DB`** (pasta) ...' por
tabela, a linha '- Fields (n): 1 `Campo` A4, 2 ...' e a linha '- Keys: ...').

Só as tabelas pedidas entram no catálogo, na ordem pedida; acrescentar uma tabela
é rodar o script de novo com o nome a mais.
Uso: gerar_catalogo_folha.py DOCUMENTO.md SAIDA.cpp NOME.DB [NOME.DB ...]
"""
import re
import sys

KINDS = {"A": "Texto", "N": "Numero", "$": "Moeda", "D": "Data", "T": "Hora",
         "+": "AutoIncremento", "L": "Logico", "I": "Inteiro", "M": "Memo", "G": "Grafico"}
SCOPES = {"data folder": "Sistema", "install folder": "Instalacao", "company folder": "Empresa"}
# Assunto de cada tabela (o tipo comum aos catálogos).
GROUPS = {"EMPRESAS.DB": "Escritorio", "MUNIC.DB": "Participantes", "RLTRTXT.DB": "Escritorio"}
# Campos que a atualização de estrutura acrescenta aos arquivos antigos: um
# arquivo novo nasce com eles. (tabela) -> [(campo, tipo, tamanho)] no fim, e
# (tabela, campo) -> tamanho novo para os alargamentos.
ACRESCIMOS = {
    "EMPRESAS.DB": [("ExportaDIRF", "Texto", 1), ("Celular", "Texto", 14), ("EmpresaInativa", "Texto", 1)],
}
ALARGAMENTOS = {("EMPRESAS.DB", "Correio Eletrônico"): 250}

TABLE = re.compile(r"^\*\*`([A-Z0-9_]+\.DB)`\*\* \(([^)]*)\)")
FIELD = re.compile(r"(\d+) `([^`]+)` ([A-Z$+])(\d*)")


def parse(path):
    tables, current = {}, None
    for line in open(path, encoding="utf-8"):
        m = TABLE.match(line)
        if m:
            current = {"nome": m.group(1), "escopo": SCOPES.get(m.group(2)), "campos": [], "indices": []}
            tables[current["nome"]] = current
            continue
        if current is None:
            continue
        if line.startswith("- Fields ("):
            expected = int(line[len("- Fields ("):line.index(")")])
            for num, name, kind, size in FIELD.findall(line):
                current["campos"].append((name, KINDS[kind], int(size or 0)))
            if len(current["campos"]) != expected:
                sys.exit(f"{current['nome']}: {len(current['campos'])} campos lidos, {expected} declarados")
        elif line.startswith("- Keys:"):
            text = line[len("- Keys:"):].strip().rstrip(".")
            for trecho in [p.strip() for p in text.split(";")]:
                m = re.match(r"primary key on `([^`]+)`", trecho)
                if m:
                    current["indices"].append(("", m.group(1)))
                    continue
                m = re.match(r"(?:secondary index(?:es)? )?`([^`]+)` on `([^`]+)`", trecho)
                if m:
                    current["indices"].append((m.group(1), m.group(2)))
            current = None
    return tables


def ident(nome):
    return re.sub(r"[^A-Z0-9]", "_", nome[:-3])


def main():
    doc, out, names = sys.argv[1], sys.argv[2], [n.upper() for n in sys.argv[3:]]
    tables = parse(doc)
    lines = ["// Gerado por folha/tabelas/ferramentas/gerar_catalogo_folha.py: não editar à mão.",
             "// Estrutura das tabelas da folha de pagamento que o programa fiscal também abre.",
             '#include "common/tabelas/catalogofolha.h"', "", "namespace folha::tabelas {",
             "namespace {", "using common::tabelas::DefCampo;", "using common::tabelas::DefIndice;",
             "using enum common::tabelas::TipoCampo;", ""]
    entries = []
    for name in names:
        t = tables.get(name)
        if t is None or t["escopo"] is None:
            sys.exit(f"{name}: tabela ausente ou pasta desconhecida")
        campos = [(n, k, ALARGAMENTOS.get((name, n), s)) for n, k, s in t["campos"]] + ACRESCIMOS.get(name, [])
        i = ident(name)
        lines.append(f"constexpr DefCampo c{i}[] = {{")
        lines += [f'    {{"{n}", {k}, {s}}},' for n, k, s in campos]
        lines.append("};")
        if t["indices"]:
            lines.append(f"constexpr DefIndice i{i}[] = {{")
            lines += [f'    {{"{n}", "{f}", false}},' for n, f in t["indices"]]
            lines.append("};")
            idx = f"i{i}, std::size(i{i})"
        else:
            idx = "nullptr, 0"
        lines.append("")
        entries.append(f'    {{"{name}", common::tabelas::EscopoTabela::{t["escopo"]}, '
                       f'common::tabelas::GrupoTabela::{GROUPS[name]}, c{i}, std::size(c{i}), {idx}}},')
    lines += ["} // namespace", "", "extern const common::tabelas::DefTabela kCatalogoFolha[] = {"] + entries
    lines += ["};", "extern const std::size_t kQuantidadeTabelasFolha = std::size(kCatalogoFolha);", "",
              "} // namespace folha::tabelas", ""]
    open(out, "w", encoding="utf-8").write("\n".join(lines))


main()
