#!/usr/bin/env python3
"""Embute arquivos de dados (as tabelas de referência) num fonte C++, para que o
programa os tenha sem ler nada de fora. Roda a cada compilação em que um dos
arquivos muda; a saída fica na pasta de compilação e não se edita.

Uso:
  embutir_arquivos.py SAIDA.cpp --namespace ns --lista simbolo ARQUIVO...

O fonte define, no namespace dado,
  extern const common::tabelas::ArquivoEmbutido simbolo[];
  extern const std::size_t simboloQuantidade;
com o nome de cada arquivo (sem a pasta) e os seus bytes, como estão no disco.
"""
import argparse
import os


def literal(dados: bytes) -> str:
    # Uma linha do arquivo por pedaço de literal; bytes fora do ASCII imprimível
    # saem em octal, que não engole os caracteres seguintes como o hexadecimal.
    pedacos = []
    atual = []
    for b in dados:
        if b == 0x5C:
            atual.append('\\\\')
        elif b == 0x22:
            atual.append('\\"')
        elif 0x20 <= b < 0x7F and b != 0x3F:
            atual.append(chr(b))
        else:
            atual.append('\\%03o' % b)
        if b == 0x0A:
            pedacos.append('    "' + ''.join(atual) + '"')
            atual = []
    if atual:
        pedacos.append('    "' + ''.join(atual) + '"')
    return '\n'.join(pedacos) if pedacos else '    ""'


def main():
    p = argparse.ArgumentParser()
    p.add_argument('saida')
    p.add_argument('--namespace', required=True)
    p.add_argument('--lista', required=True)
    p.add_argument('arquivos', nargs='+')
    a = p.parse_args()
    linhas = ['// Gerado por common/tabelas/ferramentas/embutir_arquivos.py: não edite.',
              '#include "common/tabelas/arquivoembutido.h"', '', 'namespace {', '']
    for i, caminho in enumerate(a.arquivos):
        with open(caminho, 'rb') as f:
            dados = f.read()
        linhas.append('const char kDados%d[] =' % i)
        linhas.append(literal(dados) + ';')
        linhas.append('')
    linhas += ['} // namespace', '', 'namespace %s {' % a.namespace, '',
               'extern const common::tabelas::ArquivoEmbutido %s[] = {' % a.lista]
    for i, caminho in enumerate(a.arquivos):
        linhas.append('    {"%s", kDados%d, sizeof(kDados%d) - 1},' % (os.path.basename(caminho), i, i))
    linhas += ['};', 'extern const std::size_t %sQuantidade = %d;' % (a.lista, len(a.arquivos)), '',
               '} // namespace %s' % a.namespace, '']
    texto = '\n'.join(linhas)
    if os.path.exists(a.saida):
        with open(a.saida, encoding='utf-8') as f:
            if f.read() == texto:
                return
    os.makedirs(os.path.dirname(a.saida), exist_ok=True)
    with open(a.saida, 'w', encoding='utf-8') as f:
        f.write(texto)


if __name__ == '__main__':
    main()
