# The tables' Zc against the field solver's over w/h, with their relative difference below,
# from tools/campo_confronto's CSV.
# Call with: gnuplot -e "dati='file.csv'; uscita='file.png'" tools/campo_confronto.gp
set terminal pngcairo size 900,700 font "Liberation Sans,11"
set output uscita
set datafile separator ","
set multiplot layout 2,1 margins 0.1,0.97,0.08,0.95 spacing 0,0.08

set title "Zc: tables of Morvessa against the field solver (zero thickness)"
set logscale x
set xrange [0.1:10]
set ylabel "Zc [ohm]"
set grid xtics ytics mxtics
set key top right
plot dati every ::1 using ($1 == 2.74 ? $2 : 1/0):3 with lines lw 2 lc rgb "#1f5fa8" title "tables, er 2.74", \
     dati every ::1 using ($1 == 2.74 ? $2 : 1/0):4 with lines lw 1.5 dt 2 lc rgb "#1f5fa8" title "field solver, er 2.74", \
     dati every ::1 using ($1 == 4.5 ? $2 : 1/0):3 with lines lw 2 lc rgb "#b3471d" title "tables, er 4.5", \
     dati every ::1 using ($1 == 4.5 ? $2 : 1/0):4 with lines lw 1.5 dt 2 lc rgb "#b3471d" title "field solver, er 4.5"

set title "relative difference of Zc, tables minus field solver"
set xlabel "w/h"
set ylabel "difference [%]"
set yrange [-10:2]
set key bottom left
plot dati every ::1 using ($1 == 1 ? $2 : 1/0):5 with lines lw 2 lc rgb "#5a5a5a" title "er 1", \
     dati every ::1 using ($1 == 2.74 ? $2 : 1/0):5 with lines lw 2 lc rgb "#1f5fa8" title "er 2.74", \
     dati every ::1 using ($1 == 4.5 ? $2 : 1/0):5 with lines lw 2 lc rgb "#b3471d" title "er 4.5", \
     dati every ::1 using ($1 == 10.2 ? $2 : 1/0):5 with lines lw 2 lc rgb "#2e8b3d" title "er 10.2", \
     0 with lines lc rgb "#808080" notitle
unset multiplot
