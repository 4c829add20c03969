#!/usr/bin/env python3
"""Gera, a partir de um arquivo de catálogo (catalogo.txt, catalogofolha.txt), o
fonte com as declarações das tabelas e o cabeçalho com as constantes dos nomes de
campo. Roda a cada compilação em que o arquivo de catálogo muda; a saída fica na
pasta de compilação e não se edita: edita-se o arquivo de catálogo.

Uso:
  gerar_catalogo.py CATALOGO.txt FONTE.cpp CABECALHO.h \
      --inclui fiscal/tabelas/catalogo.h --namespace fiscal::tabelas \
      --lista kCatalogo --quantidade kQuantidadeTabelas --campos fiscal::campos \
      [--identificadores kIdentificadoresCampos]

Formato do arquivo de catálogo (uma linha por declaração, "#" comenta):
  tabela NOME.DB | escopo | grupo [| marca marca]
  campo nome | tipo [| tamanho]
  chave campo;campo
  indice NOME | campo;campo [| descendente]

O tamanho é obrigatório nos textos e memos, opcional nos gráficos (bytes guardados no
registro) e proibido nos demais tipos. As marcas de uma tabela (MARCAS, abaixo)
viram os bits de DefTabela::marcas.

Com --identificadores, o fonte traz também a lista (identificador, nome) de todas
as constantes geradas, para os testes conferirem que não colidem.

Identificadores das constantes: o nome do campo sem acentos (decomposição NFKD,
marcas descartadas), com cada sequência de caracteres fora de [A-Za-z0-9_]
trocada por "_" e sem "_" nas pontas ("Razão Social" -> Razao_Social,
"Cód. da natureza jurídica" -> Cod_da_natureza_juridica). Um nome que começa por
algarismo ganha o prefixo "C" ("5.1.1_TQ" -> C5_1_1_TQ); uma palavra reservada
do C++ ou macro conhecida ganha "_" no fim. Quando um nome escrito sem acentos
coincide com o de um nome acentuado ("Codigo" e "Código"), o acentuado fica com o
identificador e o outro ganha o sufixo "_SemAcento" (Codigo_SemAcento). Quando dois
nomes sem acento coincidem por diferirem só na pontuação ("Juros Multa" e
"Juros/Multa"), o que só tem letras, algarismos e brancos fica com o identificador e
o outro ganha o sufixo com o nome dos seus sinais (Juros_Multa_Barra). Qualquer
outra coincidência é erro: a geração para e diz quais nomes colidem.
"""
import argparse
import os
import re
import sys
import unicodedata

TIPOS = ("Texto", "Moeda", "Numero", "Logico", "Data", "AutoIncremento", "Inteiro", "Hora", "Memo", "Grafico")
ESCOPOS = ("Instalacao", "Sistema", "Empresa")
GRUPOS = ("Escritorio", "Participantes", "Livros", "OutrosLivros", "ControleMensal", "Contabilidade",
          "Sped", "Postos", "Sintegra", "Damef", "DesGia",
          "Referencias", "Pessoas", "Verbas", "Movimento", "SefipCaged", "RaisGrrf", "Impressao")
# Marca no arquivo de catálogo -> bit de common::tabelas::MarcaTabela.
MARCAS = {"fiscal": "AbertaPeloFiscal", "semVerificacao": "ForaDaVerificacao", "pastaFixa": "PastaFixa"}
# Palavras reservadas do C++ e macros comuns (C, POSIX, Qt) que um identificador não pode ser.
RESERVADOS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return
short signed sizeof static static_assert static_cast struct switch template this thread_local
throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
xor xor_eq NULL EOF TRUE FALSE BUFSIZ errno assert linux unix signals slots emit foreach forever
""".split())


class Erro(Exception):
    pass


def ler(caminho):
    tabelas = []
    atual = None
    with open(caminho, encoding="utf-8") as f:
        for numero, linha in enumerate(f, 1):
            linha = linha.rstrip("\n")
            if not linha.strip() or linha.lstrip().startswith("#"):
                continue
            onde = f"{caminho}:{numero}"
            palavra, _, resto = linha.partition(" ")
            partes = [p.strip() for p in resto.split("|")]
            if palavra == "tabela":
                if len(partes) not in (3, 4) or not re.fullmatch(r"[A-Z0-9_]+\.DB", partes[0]):
                    raise Erro(f"{onde}: esperado 'tabela NOME.DB | escopo | grupo [| marca marca]'")
                if partes[1] not in ESCOPOS:
                    raise Erro(f"{onde}: escopo desconhecido '{partes[1]}'")
                if partes[2] not in GRUPOS:
                    raise Erro(f"{onde}: grupo desconhecido '{partes[2]}'")
                marcas = partes[3].split() if len(partes) == 4 else []
                for m in marcas:
                    if m not in MARCAS:
                        raise Erro(f"{onde}: marca desconhecida '{m}'")
                if len(set(marcas)) != len(marcas) or (len(partes) == 4 and not marcas):
                    raise Erro(f"{onde}: marcas vazias ou repetidas")
                atual = {"nome": partes[0], "escopo": partes[1], "grupo": partes[2], "marcas": marcas,
                         "campos": [], "indices": [], "onde": onde}
                tabelas.append(atual)
                continue
            if atual is None:
                raise Erro(f"{onde}: '{palavra}' antes da primeira tabela")
            if palavra == "campo":
                if len(partes) not in (2, 3) or not partes[0] or partes[1] not in TIPOS:
                    raise Erro(f"{onde}: esperado 'campo nome | tipo [| tamanho]'")
                tamanho = int(partes[2]) if len(partes) == 3 else 0
                if (partes[1] in ("Texto", "Memo")) != (len(partes) == 3) and partes[1] != "Grafico":
                    raise Erro(f"{onde}: tamanho só nos textos e memos (e, opcional, nos gráficos)")
                atual["campos"].append((partes[0], partes[1], tamanho))
            elif palavra == "chave":
                if atual["indices"]:
                    raise Erro(f"{onde}: a chave vem antes dos índices de {atual['nome']}")
                atual["indices"].append(("", resto.strip(), False))
            elif palavra == "indice":
                if len(partes) not in (2, 3) or not partes[0] or (len(partes) == 3 and partes[2] != "descendente"):
                    raise Erro(f"{onde}: esperado 'indice NOME | campo;campo [| descendente]'")
                atual["indices"].append((partes[0], partes[1], len(partes) == 3))
            else:
                raise Erro(f"{onde}: declaração desconhecida '{palavra}'")
    conferir(tabelas)
    return tabelas


def conferir(tabelas):
    """Só o que impede gerar um catálogo usável; as demais regras ficam nos testes."""
    vistos = set()
    for t in tabelas:
        if t["nome"] in vistos:
            raise Erro(f"{t['onde']}: tabela {t['nome']} declarada duas vezes")
        vistos.add(t["nome"])
        nomes = [c[0] for c in t["campos"]]
        if not nomes:
            raise Erro(f"{t['onde']}: tabela {t['nome']} sem campos")
        for n in nomes:
            if nomes.count(n) > 1:
                raise Erro(f"{t['onde']}: campo '{n}' repetido em {t['nome']}")
        for nome, campos, _ in t["indices"]:
            for c in campos.split(";"):
                if c not in nomes:
                    raise Erro(f"{t['onde']}: o índice '{nome or 'chave'}' de {t['nome']} usa '{c}', "
                               "que a tabela não declara")


def sem_acento(nome):
    return "".join(c for c in unicodedata.normalize("NFKD", nome) if not unicodedata.combining(c))


def identificador_base(nome):
    s = re.sub(r"[^A-Za-z0-9_]+", "_", sem_acento(nome)).strip("_")
    if not s:
        raise Erro(f"o campo '{nome}' não dá um identificador")
    if s[0].isdigit():
        s = "C" + s
    if s in RESERVADOS:
        s += "_"
    return s


SINAIS = {"/": "Barra", ".": "Ponto", "-": "Traco", "&": "E", "%": "Porcento", "(": "Parenteses",
          ")": "", "º": "Ordinal", "ª": "Ordinal"}


def sinais(nome, lista):
    """O nome dos sinais de pontuação de `nome`, na ordem em que aparecem."""
    partes = []
    for c in nome:
        if c.isalnum() or c in " _":
            continue
        if c not in SINAIS:
            raise Erro(f"os campos {', '.join(repr(n) for n in lista)} dão o mesmo identificador, e o sinal "
                       f"'{c}' não tem nome para o sufixo")
        if SINAIS[c] and SINAIS[c] not in partes:
            partes.append(SINAIS[c])
    if not partes:
        raise Erro(f"os campos {', '.join(repr(n) for n in lista)} dão o mesmo identificador")
    return "".join(partes)


def identificadores(nomes):
    """Nome do campo -> identificador, pela regra do cabeçalho deste arquivo."""
    grupos = {}
    for n in sorted(nomes):
        grupos.setdefault(identificador_base(n), []).append(n)
    resultado = {}
    for ident, lista in grupos.items():
        if len(lista) == 1:
            resultado[lista[0]] = ident
            continue
        acentuados = [n for n in lista if sem_acento(n) != n]
        simples = [n for n in lista if sem_acento(n) == n]
        lisos = [n for n in simples if re.fullmatch(r"[A-Za-z0-9_ ]+", n)]
        if len(acentuados) > 1 or (len(simples) > 1 and len(lisos) != 1):
            raise Erro(f"os campos {', '.join(repr(n) for n in lista)} dão o mesmo identificador {ident}")
        base = ident
        if acentuados:
            resultado[acentuados[0]] = ident
            base = ident + "_SemAcento"
        for n in simples:
            resultado[n] = base if len(simples) == 1 or n in lisos else base + "_" + sinais(n, lista)
    usados = {}
    for n, i in resultado.items():
        if i in usados:
            raise Erro(f"os campos '{usados[i]}' e '{n}' dão o mesmo identificador {i}")
        usados[i] = n
    return resultado


def cstr(s, prefixo=""):
    return prefixo + '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def gerar_fonte(tabelas, a):
    o = [f"// Gerado de {a.origem} por gerar_catalogo.py a cada compilação: edite o arquivo de catálogo.",
         f'#include "{a.inclui}"', "", f"namespace {a.namespace} {{", "namespace {",
         "using common::tabelas::DefCampo;", "using common::tabelas::DefIndice;",
         "using enum common::tabelas::TipoCampo;"]
    for t in tabelas:
        ident = t["nome"][:-3]
        o.append("")
        o.append(f"constexpr DefCampo c{ident}[] = {{")
        for nome, tipo, tamanho in t["campos"]:
            o.append(f"    {{{cstr(nome)}, {tipo}, {tamanho}}},")
        o.append("};")
        if t["indices"]:
            o.append(f"constexpr DefIndice i{ident}[] = {{")
            for nome, campos, desc in t["indices"]:
                o.append(f"    {{{cstr(nome)}, {cstr(campos)}, {'true' if desc else 'false'}}},")
            o.append("};")
    o += ["", "} // namespace", "", f"extern const common::tabelas::DefTabela {a.lista}[] = {{"]
    for t in tabelas:
        ident = t["nome"][:-3]
        idx = f"i{ident}, std::size(i{ident})" if t["indices"] else "nullptr, 0"
        marcas = " | ".join(f"common::tabelas::{MARCAS[m]}" for m in t["marcas"]) or "0"
        o.append(f"    {{{cstr(t['nome'])}, common::tabelas::EscopoTabela::{t['escopo']}, "
                 f"common::tabelas::GrupoTabela::{t['grupo']}, c{ident}, std::size(c{ident}), {idx}, {marcas}}},")
    o += ["};", f"extern const std::size_t {a.quantidade} = std::size({a.lista});"]
    if a.identificadores:
        ids = identificadores({nome for t in tabelas for nome, _, _ in t["campos"]})
        o += ["", f"extern const common::tabelas::IdentificadorCampo {a.identificadores}[] = {{"]
        for nome in sorted(ids, key=lambda n: ids[n]):
            o.append(f"    {{{cstr(ids[nome])}, {cstr(nome)}}},")
        o += ["};", f"extern const std::size_t {a.identificadores}Quantidade = std::size({a.identificadores});"]
    o += ["", f"}} // namespace {a.namespace}"]
    return "\n".join(o) + "\n"


def gerar_cabecalho(tabelas, a):
    donos = {}
    for t in tabelas:
        for nome, _, _ in t["campos"]:
            donos.setdefault(nome, []).append(t["nome"][:-3])
    ids = identificadores(donos)
    o = [f"// Gerado de {a.origem} por gerar_catalogo.py a cada compilação: edite o arquivo de catálogo.",
         "// Os nomes de campo das tabelas do catálogo, um por nome distinto, com as tabelas",
         "// que o declaram. Use-os no lugar do texto do nome: um nome errado não compila.",
         "#pragma once", "", '#include "common/tabelas/nomecampo.h"', "", f"namespace {a.campos} {{", ""]
    for nome in sorted(donos, key=lambda n: ids[n]):
        tabelas_do_nome = donos[nome]
        lista = ", ".join(tabelas_do_nome[:6]) + (f" e mais {len(tabelas_do_nome) - 6}" if len(tabelas_do_nome) > 6 else "")
        o.append(f"inline constexpr common::tabelas::NomeCampo {ids[nome]}{{{cstr(nome, 'u')}, {cstr(nome)}}}; // {lista}")
    o += ["", f"}} // namespace {a.campos}"]
    return "\n".join(o) + "\n"


def escrever_se_mudou(caminho, texto):
    try:
        with open(caminho, encoding="utf-8") as f:
            if f.read() == texto:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(caminho), exist_ok=True)
    with open(caminho, "w", encoding="utf-8") as f:
        f.write(texto)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("catalogo")
    p.add_argument("fonte")
    p.add_argument("cabecalho")
    p.add_argument("--origem", required=True, help="caminho do catálogo no repositório, para o aviso")
    p.add_argument("--inclui", required=True)
    p.add_argument("--namespace", required=True)
    p.add_argument("--lista", required=True)
    p.add_argument("--quantidade", required=True)
    p.add_argument("--campos", required=True)
    p.add_argument("--identificadores", help="símbolo da lista (identificador, nome) das constantes")
    a = p.parse_args()
    try:
        tabelas = ler(a.catalogo)
        fonte = gerar_fonte(tabelas, a)
        cabecalho = gerar_cabecalho(tabelas, a)
    except Erro as e:
        print(f"gerar_catalogo.py: {e}", file=sys.stderr)
        return 1
    escrever_se_mudou(a.fonte, fonte)
    escrever_se_mudou(a.cabecalho, cabecalho)
    return 0


if __name__ == "__main__":
    sys.exit(main())
