# Preferências do programa fiscal: a tabela de preferências e a configuração do
# usuário (fiscal_preferencias, só Qt Core) e a janela sobre elas
# (fiscal_preferencias_janelas).
vorn_library(fiscal_preferencias KIND core
  SOURCES
    cadastros/preferencias.cpp
  PUBLIC fiscal_dados fiscal_tabelas platform_db platform_settings)

vorn_test(fiscal_preferencias_test KIND core
  SOURCES
    tests/cadastro_preferencias_test.cpp
  LIBS fiscal_preferencias)

vorn_library(fiscal_preferencias_janelas KIND gui
  SOURCES
    janelas/preferencias.cpp
  PUBLIC fiscal_preferencias platform_ui)
set_target_properties(fiscal_preferencias_janelas PROPERTIES AUTOMOC ON)

vorn_test(fiscal_preferencias_janelas_test KIND gui
  SOURCES
    tests/janelas_preferencias_test.cpp
  LIBS fiscal_preferencias_janelas Qt6::Test)
