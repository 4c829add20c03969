# Table catalogue of the fiscal program (generated) and its operations: creating,
# verifying, opening, upgrading and repairing table files, the monthly rows, post
# errors and the SQL console's logic. The windows over them sit in fiscal_tabelas_ui.
vorn_library(fiscal_tabelas KIND core
  SOURCES
    tabelas/catalogo.cpp
    tabelas/catalogo_dados.cpp
    tabelas/definicaotabela.cpp
    tabelas/nomearquivo.cpp
    tabelas/codigoservico.cpp
    tabelas/pastasfiscais.cpp
    tabelas/manutencaosistema.cpp
    tabelas/criacaotabelas.cpp
    tabelas/linhasiniciais.cpp
    tabelas/abrirtabela.cpp
    tabelas/atualizacaoestrutura.cpp
    tabelas/atualizacaoestrutura_dados.cpp
    tabelas/mesesmensais.cpp
    tabelas/errosgravacao.cpp
    tabelas/execucaosql.cpp
    tabelas/reparotabela.cpp
  PUBLIC platform_db platform_settings)

vorn_test(fiscal_tabelas_test KIND core
  SOURCES
    tests/catalogo_test.cpp
    tests/tabelas_definicaotabela_test.cpp
  LIBS fiscal_tabelas)

# Dialogs of the table operations, the SQL console and the table repair window.
vorn_library(fiscal_tabelas_ui KIND gui
  SOURCES
    tabelas/interacaoui.cpp
    janelas/consultasql.cpp
    janelas/reparotabela.cpp
    janelas/reparotabela.h
  PUBLIC fiscal_tabelas platform_ui)
set_target_properties(fiscal_tabelas_ui PROPERTIES AUTOMOC ON)

vorn_test(fiscal_tabelas_operacoes_test KIND gui
  SOURCES
    tests/tabelas_criacaotabelas_test.cpp
    tests/tabelas_atualizacaoestrutura_test.cpp
    tests/tabelas_abrirtabela_test.cpp
    tests/tabelas_mesesmensais_test.cpp
    tests/tabelas_errosgravacao_test.cpp
    tests/tabelas_execucaosql_test.cpp
    tests/tabelas_reparotabela_test.cpp
  LIBS fiscal_tabelas_ui SQLite::SQLite3)

vorn_test(fiscal_janelas_reparotabela_test KIND gui
  SOURCES
    tests/janelas_reparotabela_test.cpp
  LIBS fiscal_tabelas_ui SQLite::SQLite3 Qt6::Test)
