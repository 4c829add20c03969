# Cadastro de empresas: regras dos campos, código, escolhas prontas, pesquisa e
# seleção de empresas (fiscal_cadastros), e as janelas de registro sobre elas
# (fiscal_cadastros_janelas): a janela-modelo, o cadastro, os seletores e as escolhas.
vorn_library(fiscal_cadastros KIND core
  SOURCES
    cadastros/codigoempresa.cpp
    cadastros/escolhasempresa.cpp
    cadastros/regrasempresa.cpp
    cadastros/pesquisaempresa.cpp
    cadastros/listaselecao.cpp
    cadastros/copiaplanilha.cpp
    cadastros/copiaempresafolha.cpp
    cadastros/periodosrelatorio.cpp
    cadastros/dadosimpressao.cpp
  PUBLIC fiscal_tabelas platform_db common)

vorn_test(fiscal_cadastros_test KIND core
  SOURCES
    tests/cadastro_codigoempresa_test.cpp
    tests/cadastro_escolhasempresa_test.cpp
    tests/cadastro_regrasempresa_test.cpp
    tests/cadastro_listaselecao_test.cpp
    tests/cadastro_copiaempresafolha_test.cpp
    tests/cadastro_periodosrelatorio_test.cpp
    tests/cadastro_dadosimpressao_test.cpp
  LIBS fiscal_cadastros)

vorn_library(fiscal_cadastros_janelas KIND gui
  SOURCES
    janelas/modelform.cpp
    janelas/escolhas.cpp
    janelas/cadastroempresa.cpp
    janelas/seletorempresa.cpp
    janelas/selecaoperiodo.cpp
    janelas/dadosimpressao.cpp
  PUBLIC fiscal_cadastros platform_ui)
set_target_properties(fiscal_cadastros_janelas PROPERTIES AUTOMOC ON)

vorn_test(fiscal_cadastros_janelas_test KIND gui
  SOURCES
    tests/janelas_modelform_test.cpp
    tests/janelas_cadastroempresa_test.cpp
    tests/janelas_escolhas_test.cpp
    tests/janelas_seletorempresa_test.cpp
    tests/janelas_selecaoperiodo_test.cpp
    tests/janelas_dadosimpressao_test.cpp
  LIBS fiscal_cadastros_janelas Qt6::Test)
