# The fiscal program put together: the data modules and table operations behind
# the main window's data interface, and the register windows bound to its menus.
vorn_library(fiscal_integracao KIND gui
  SOURCES
    integracao/modulosfiscais.cpp
    integracao/janelasfiscais.cpp
    integracao/dialogosrelatorio.cpp
  PUBLIC fiscal_janelas fiscal_dados fiscal_regras_ui fiscal_tabelas fiscal_tabelas_ui fiscal_cadastros_janelas
         fiscal_preferencias_janelas fiscal_pesquisas_janelas folha_tabelas)

# The program on an empty root: first start, the company register from its menu,
# the exercise change and a company's yearly tables. The payroll catalogue gives
# the municipality table a payroll install leaves beside the fiscal data.
if("folha" IN_LIST VORN_AREAS)
  vorn_test(fiscal_integracao_test KIND gui
    SOURCES
      tests/integracao_programa_test.cpp
    LIBS fiscal_integracao folha_tabelas Qt6::Test)
endif()
