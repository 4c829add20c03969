# Pesquisas do programa fiscal: as consultas por descrição e as buscas incrementais,
# a senha do contabilista e a localização de CFOP (fiscal_pesquisas), e as janelas
# de pesquisa, do cadastro do contabilista, do cadastro de CFOP e da pesquisa de CFOP
# (fiscal_pesquisas_janelas).
vorn_library(fiscal_pesquisas KIND core
  SOURCES
    pesquisas/pesquisasql.cpp
    pesquisas/pesquisaincremental.cpp
    pesquisas/senhacontador.cpp
    pesquisas/localizacfop.cpp
  PUBLIC fiscal_tabelas platform_db Qt6::Network)

vorn_test(fiscal_pesquisas_test KIND core
  SOURCES
    tests/pesquisas_pesquisasql_test.cpp
    tests/pesquisas_pesquisaincremental_test.cpp
    tests/pesquisas_senhacontador_test.cpp
    tests/pesquisas_localizacfop_test.cpp
  LIBS fiscal_pesquisas)

vorn_library(fiscal_pesquisas_janelas KIND gui
  SOURCES
    janelas/pesquisasql.cpp
    janelas/pesquisaincremental.cpp
    janelas/cadastrocontador.cpp
    janelas/cadastrocfop.cpp
    janelas/pesquisacfop.cpp
  PUBLIC fiscal_pesquisas fiscal_shell fiscal_cadastros_janelas platform_ui)
set_target_properties(fiscal_pesquisas_janelas PROPERTIES AUTOMOC ON)

vorn_test(fiscal_pesquisas_janelas_test KIND gui
  SOURCES
    tests/janelas_pesquisasql_test.cpp
    tests/janelas_pesquisaincremental_test.cpp
    tests/janelas_pesquisacadastros_test.cpp
    tests/janelas_pesquisacfop_test.cpp
  LIBS fiscal_pesquisas_janelas Qt6::Test)
