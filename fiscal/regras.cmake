# Regras de gravação das tabelas de empresa e os módulos de dados que as aplicam
# (TDM2, TDM3). Os avisos com caixas de mensagem ficam em fiscal_regras_ui.
vorn_library(fiscal_regras KIND core
  SOURCES
    regras/camposregras.cpp
    regras/regraslivros.cpp
    regras/regrascontabeis.cpp
    regras/regrascupom.cpp
    regras/regrasitens.cpp
    regras/regrasposto.cpp
    regras/regrascomplementos.cpp
    dados/tdm2.cpp
    dados/tdm3.cpp
  PUBLIC fiscal_dados fiscal_tabelas common platform_db platform_text)

vorn_library(fiscal_regras_ui KIND gui
  SOURCES
    regras/avisosui.cpp
  PUBLIC fiscal_regras platform_ui)

vorn_test(fiscal_regras_test KIND gui
  SOURCES
    tests/regras_campos_test.cpp
  LIBS fiscal_regras_ui)

vorn_test(fiscal_tdm2_test KIND gui
  SOURCES
    tests/tdm2_test.cpp
  LIBS fiscal_regras_ui)

vorn_test(fiscal_regras_livros_test KIND gui
  SOURCES
    tests/regras_livros_test.cpp
  LIBS fiscal_regras_ui)

vorn_test(fiscal_regras_contabeis_test KIND gui
  SOURCES
    tests/regras_contabeis_test.cpp
  LIBS fiscal_regras_ui)

vorn_test(fiscal_regras_cupom_test KIND gui
  SOURCES
    tests/regras_cupom_test.cpp
  LIBS fiscal_regras_ui)

vorn_test(fiscal_regras_posto_test KIND gui
  SOURCES
    tests/regras_posto_test.cpp
  LIBS fiscal_regras_ui)

vorn_test(fiscal_regras_itens_test KIND gui
  SOURCES
    tests/regras_itens_test.cpp
  LIBS fiscal_regras_ui)

vorn_test(fiscal_tdm3_test KIND gui
  SOURCES
    tests/tdm3_test.cpp
  LIBS fiscal_regras_ui)
