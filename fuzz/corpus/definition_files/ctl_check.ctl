; Controller definition used by the reader tests: least increment 0.1 um, a wait list,
; block skip switches, offsets, a swapped X/Y axis pair and two stop strings.
NAME(MAX20)= TEST CONTROLLER
UNIT = 1/10000
WAIT M-CODE = 100, SIGNAL1, 101
OPTIONAL BLOCK SKIP = 0, 3
MEMORY D01= 5.0,0.1
MEMORY G54= (10,20,30)
MEMORY EXOFS= (1,2,3)
X-CODE = Y
Y-CODE = X
Z-CODE = Z
STOP CHARACTER = M06, T01
